#pragma once
// TriggerCameraFocusWhenZoneUnlocked: asks the camera to visit a point once, when its zone unlocks. A zone
// that is already unlocked when the trigger starts gets no visit; the point is removed either way.
#include "Zone/Zone.h"

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Ostrel {

class TriggerCameraFocusWhenZoneUnlocked : public Engine::Component {
public:
    Engine::Ref<Zone> targetZone;
    Engine::Ref<Engine::Transform> cameraFocusPoint;
    // How long the camera holds on the point.
    float focusTime = 0.45f;

    // True once the handler is attached to the zone.
    bool subscribedEvent = false;

    static constexpr float kPointDestroyDelay = 2;

    void Start() override;
    void OnDestroy() override;

    void TargetZone_OnZoneSwitchedToUnlocked();

private:
    Engine::Task<void> WaitForZone();
    Engine::SubscriptionId subscription_ = 0;
};

} // namespace Ostrel
