/*
 * Turns a zone's state changes into visibility and removal of one scene object. Awake starts a
 * coroutine that waits for the zone to load, applies the state it finds and then subscribes to the
 * zone's three state events. Start-up and events share the same three handlers, which pick that
 * state's pair of flags and pass them to HandleState.
 */
#include "Zone/ZoneStateObjectController.h"

#include "Utils/Logger.h"

#include "engine/async/Async.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"

namespace Ostrel {

void ZoneStateObjectController::Awake() {
    InitializeAsync().Forget();
}

Engine::Task<void> ZoneStateObjectController::InitializeAsync() {
    if (!controlledObject) {
        Logging::Logger::Log(
            "Controlled object is not assigned for object controller. Something may not work "
            "right, please examine the object.",
            Logging::LogLevel::Error, gameObject());
        co_return;
    }
    // Comes before the zone check and the wait, so the object stays hidden while the zone loads,
    // and also when no zone is assigned.
    if (!disableChangeVisibility) controlledObject->SetActive(false);
    if (!dependentZone) {
        Logging::Logger::Log("Dependent zone is not assigned for object controller.",
                             Logging::LogLevel::Error, gameObject());
        co_return;
    }
    // A zone later in the scene may not have started yet.
    if (!dependentZone->IsZoneLoaded())
        co_await Engine::Async::WaitUntil([zone = dependentZone] { return !zone || zone->IsZoneLoaded(); });
    // The wait also ends when the zone is gone, so the reference is read again and tested before
    // use.
    Zone* zone = dependentZone.Get();
    if (!zone) co_return;
    // No co_await stands between this and the subscriptions, so the coroutine does not yield after
    // reading the state and before following the events.
    HandleZoneStateOnStart();
    zone->OnZoneSwitchedToHidden.Subscribe(this, [this] { HandleZoneHiddenState(); });
    zone->OnZoneSwitchedToLocked.Subscribe(this, [this] { HandleZoneVisibleButLockedState(); });
    zone->OnZoneSwitchedToUnlocked.Subscribe(this, [this] { HandleZoneUnlockedState(); });
}

void ZoneStateObjectController::HandleZoneStateOnStart() {
    switch (dependentZone->State()) {
    case ZoneState::Hidden:
        HandleZoneHiddenState();
        break;
    case ZoneState::VisibleButLocked:
        HandleZoneVisibleButLockedState();
        break;
    case ZoneState::Unlocked:
        HandleZoneUnlockedState();
        break;
    }
}

void ZoneStateObjectController::HandleZoneHiddenState() {
    HandleState(onZoneHiddenState, destroyOnZoneHiddenState);
}

void ZoneStateObjectController::HandleZoneVisibleButLockedState() {
    HandleState(onZoneVisibleButLockedState, destroyOnZoneVisibleButLockedState);
}

void ZoneStateObjectController::HandleZoneUnlockedState() {
    HandleState(onZoneUnlockedState, destroyOnZoneUnlockedState);
}

// Visibility comes first, then removal: with both flags true the object is shown while it waits,
// lowered, for its destruction.
void ZoneStateObjectController::HandleState(bool shown, bool destroy) {
    if (controlledObject && !disableChangeVisibility) controlledObject->SetActive(shown);
    if (destroy) DestroyControlledObject();
}

void ZoneStateObjectController::DestroyControlledObject() {
    // The controller is kept as well, so it goes on following the zone.
    if (disableDestroy) return;
    if (Engine::GameObject* target = controlledObject.Get()) {
        target->transform()->Translate(Engine::Vector3{0, -kSinkDistance, 0});
        Destroy(target, kDestroyDelay);
    }
    // Reached even if the object is already gone, since the controller then has nothing left to
    // control.
    Destroy(this, kDestroyDelay);
}

namespace {
// Built during static initialisation. The names are strings apart from the member pointers, so
// renaming a member leaves its registered name unchanged.
const auto g_registration =
    Engine::TypeRegistry::Component<ZoneStateObjectController>("ZoneStateObjectController")
        .Field("dependentZone", &ZoneStateObjectController::dependentZone)
        .Field("controlledObject", &ZoneStateObjectController::controlledObject)
        .Field("disableChangeVisibility", &ZoneStateObjectController::disableChangeVisibility)
        .Field("disableDestroy", &ZoneStateObjectController::disableDestroy)
        .Field("onZoneHiddenState", &ZoneStateObjectController::onZoneHiddenState)
        .Field("onZoneVisibleButLockedState", &ZoneStateObjectController::onZoneVisibleButLockedState)
        .Field("onZoneUnlockedState", &ZoneStateObjectController::onZoneUnlockedState)
        .Field("destroyOnZoneHiddenState", &ZoneStateObjectController::destroyOnZoneHiddenState)
        .Field("destroyOnZoneVisibleButLockedState",
               &ZoneStateObjectController::destroyOnZoneVisibleButLockedState)
        .Field("destroyOnZoneUnlockedState", &ZoneStateObjectController::destroyOnZoneUnlockedState);
}

} // namespace Ostrel
