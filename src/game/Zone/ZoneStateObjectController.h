#pragma once
// ZoneStateObjectController: shows, hides or removes one scene object as its zone's state changes. At start
// the object is hidden, then set for the zone's current state; after that it follows every state event.
// Removing moves the object 10 units down at once and destroys it, with this controller, 5 s later.
#include "Zone/Zone.h"

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Ostrel {

class ZoneStateObjectController : public Engine::Component {
public:
    Engine::Ref<Zone> dependentZone;
    Engine::Ref<Engine::GameObject> controlledObject;
    // The object's visibility is never changed.
    bool disableChangeVisibility = false;
    // The object is never removed.
    bool disableDestroy = false;
    // Whether the object is shown in each state.
    bool onZoneHiddenState = false;
    bool onZoneVisibleButLockedState = false;
    bool onZoneUnlockedState = false;
    // Whether the object is removed on entering each state.
    bool destroyOnZoneHiddenState = false;
    bool destroyOnZoneVisibleButLockedState = false;
    bool destroyOnZoneUnlockedState = false;

    static constexpr float kSinkDistance = 10;
    static constexpr float kDestroyDelay = 5;

    void Awake() override;

    void HandleZoneStateOnStart();
    void HandleZoneHiddenState();
    void HandleZoneVisibleButLockedState();
    void HandleZoneUnlockedState();
    void DestroyControlledObject();
    Engine::Task<void> InitializeAsync();

private:
    void HandleState(bool shown, bool destroy);
};

} // namespace Ostrel
