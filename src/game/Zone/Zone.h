#pragma once
// Zone: an area of the café that the player opens (a room, a counter seat, a group of machines, an employee's
// post). It starts Hidden at every start; once every unlock condition holds (checked each frame while Hidden)
// it becomes VisibleButLocked; its payment point makes it Unlocked, at start from its saved record and in
// play when paid. Everything that belongs to the zone waits for OnZoneSwitchedToUnlocked.
#include "Zone/IZone.h"
#include "Zone/PaymentHandlerCondition.h"
#include "Zone/ZoneState.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <string>
#include <vector>

namespace Ostrel {

class Zone : public Engine::Component, public IZone {
public:
    // Editor-set, tested in list order.
    std::vector<PaymentHandlerCondition> ZoneUnlockConditions;

    Engine::Event<> OnZoneInitialized;
    Engine::Event<> OnZoneSwitchedToHidden;
    Engine::Event<> OnZoneSwitchedToLocked;
    // Raised on every entry into Unlocked, also when the zone already was unlocked.
    Engine::Event<> OnZoneSwitchedToUnlocked;
    // Raised after the player's payment unlocked the zone in play (a restored unlock does not raise it).
    Engine::Event<> OnZoneBought;

    bool IsZoneLoaded() const { return isZoneLoaded_; }
    ZoneState State() const { return state_; }
    void SetState(ZoneState state) { state_ = state; }

    // The one way the state changes: "Hidden", "VisibleButLocked" or "Unlocked" (exact letter case). The
    // state is stored, then its event raised. Any other name sets Hidden, raises OnZoneSwitchedToHidden and
    // warns.
    void ChangeState(const std::string& stateName);

    void Awake() override;
    void Update() override;

private:
    bool AllConditionsHold() const;

    ZoneState state_ = ZoneState::Hidden;
    bool isZoneLoaded_ = false;
};

} // namespace Ostrel
