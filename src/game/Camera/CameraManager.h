#pragma once
// The camera manager. For now it holds the switch that lets camera visits run, which the start-up sequence
// turns on at its end; the follow camera and the queue of visits come with the camera work.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Ostrel {

class CameraManager : public Engine::Component {
public:
    static CameraManager* Instance() { return s_instance.Get(); }

    // Camera visits may run from now on.
    void EnableCameraFocus() { isFocusEnabled = true; }
    // No new camera visit starts until EnableCameraFocus (the level-up panel holds them while it is open).
    void DisableCameraFocus() { isFocusEnabled = false; }
    bool IsCameraFocusEnabled() const { return isFocusEnabled; }

    void Awake() override;

private:
    bool isFocusEnabled = false;
    static inline Engine::Ref<CameraManager> s_instance;
};

} // namespace Ostrel
