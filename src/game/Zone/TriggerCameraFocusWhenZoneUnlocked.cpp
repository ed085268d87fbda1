/*
 * Queues a single camera visit for the moment a zone unlocks, then removes itself. Start checks
 * the references and launches WaitForZone, which waits until the zone is loaded and then either
 * cleans up or subscribes. The unlock handler makes the request and schedules the removal of the
 * point, and OnDestroy detaches the handler.
 */
#include "Zone/TriggerCameraFocusWhenZoneUnlocked.h"

#include "Zone/ICameraFocusQueue.h"

#include "engine/async/Async.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace Ostrel {

void TriggerCameraFocusWhenZoneUnlocked::Start() {
    if (!targetZone || !cameraFocusPoint) {
        Destroy(this);
        return;
    }
    WaitForZone().Forget();
}

Engine::Task<void> TriggerCameraFocusWhenZoneUnlocked::WaitForZone() {
    // Waits for the zone's Awake, which resets the state to Hidden; a state read earlier would
    // mean nothing. The lambda holds its own reference, and a destroyed zone ends the wait too, so
    // it can't go on forever.
    co_await Engine::Async::WaitUntil([zone = targetZone] { return !zone || zone->IsZoneLoaded(); });
    Zone* zone = targetZone.Get();
    if (!zone) co_return;
    if (zone->State() == ZoneState::Unlocked) {
        if (Engine::Transform* point = cameraFocusPoint.Get())
            Destroy(point->gameObject(), kPointDestroyDelay);
        Destroy(this);
        co_return;
    }
    subscription_ =
        zone->OnZoneSwitchedToUnlocked.Subscribe(this, [this] { TargetZone_OnZoneSwitchedToUnlocked(); });
    subscribedEvent = true;
}

void TriggerCameraFocusWhenZoneUnlocked::TargetZone_OnZoneSwitchedToUnlocked() {
    ICameraFocusQueue* camera = ICameraFocusQueue::Instance();
    // The event can be raised again before a requested Destroy has taken effect; the pending check
    // prevents a second visit.
    if (!camera || IsPendingDestroy()) return;
    Engine::Transform* point = cameraFocusPoint.Get();
    camera->AddToFocusList(point, focusTime, {}, {}, {});
    // The visit is only queued at this moment, so the point is kept for 2 more seconds as the
    // camera's target.
    if (point) Destroy(point->gameObject(), kPointDestroyDelay);
    Destroy(this);
}

void TriggerCameraFocusWhenZoneUnlocked::OnDestroy() {
    // The flag is still false if Start gave up or the wait hasn't finished, and then there is no
    // subscription to remove.
    if (subscribedEvent)
        if (Zone* zone = targetZone.Get()) zone->OnZoneSwitchedToUnlocked.Unsubscribe(subscription_);
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<TriggerCameraFocusWhenZoneUnlocked>("TriggerCameraFocusWhenZoneUnlocked")
        .Field("targetZone", &TriggerCameraFocusWhenZoneUnlocked::targetZone)
        .Field("cameraFocusPoint", &TriggerCameraFocusWhenZoneUnlocked::cameraFocusPoint)
        .Field("focusTime", &TriggerCameraFocusWhenZoneUnlocked::focusTime);
}

} // namespace Ostrel
