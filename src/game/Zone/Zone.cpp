/*
 * Holds a zone's state and tells listeners about it through events. Update moves a Hidden zone on
 * once its conditions hold, and ChangeState maps a state name to the stored state and the matching
 * event.
 */
#include "Zone/Zone.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

namespace Ostrel {

void Zone::Awake() {
    state_ = ZoneState::Hidden;
    // Set before the event, so that listeners already see IsZoneLoaded() as true.
    isZoneLoaded_ = true;
    OnZoneInitialized.Raise();
}

void Zone::Update() {
    // Conditions matter only while Hidden: a zone that has become visible isn't hidden again when
    // one of them stops holding.
    if (state_ != ZoneState::Hidden) return;
    if (AllConditionsHold()) ChangeState("VisibleButLocked");
}

bool Zone::AllConditionsHold() const {
    for (const PaymentHandlerCondition& condition : ZoneUnlockConditions)
        if (!condition.MeetsCondition()) return false;
    // An empty list also ends here, so a zone without conditions becomes VisibleButLocked at its
    // first Update.
    return true;
}

void Zone::ChangeState(const std::string& stateName) {
    if (stateName == "Hidden") {
        state_ = ZoneState::Hidden;
        OnZoneSwitchedToHidden.Raise();
    } else if (stateName == "VisibleButLocked") {
        state_ = ZoneState::VisibleButLocked;
        OnZoneSwitchedToLocked.Raise();
    } else if (stateName == "Unlocked") {
        state_ = ZoneState::Unlocked;
        OnZoneSwitchedToUnlocked.Raise();
    } else {
        state_ = ZoneState::Hidden;
        OnZoneSwitchedToHidden.Raise();
        Engine::Log::Warning("ChangeStateByName couldn't find any state with the name: " + stateName, this);
    }
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<Zone>("Zone").Field("ZoneUnlockConditions", &Zone::ZoneUnlockConditions);
}

} // namespace Ostrel
