#pragma once
// WorkstationCleanlinessIndicator: a bar showing a cleanable's cleanliness, with a danger image and a
// "disabled" icon shown below 0.05. The bar pulses while a cleaning by the player runs.
#include "WorkPlaces/ICleanable.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Engine {
class Image;
}

namespace Ostrel::Workstation {

class WorkstationCleanlinessIndicator : public Engine::Component {
public:
    // The object holding an ICleanable (a workstation or a toilet).
    Engine::Ref<Engine::GameObject> attachedCleanable;
    Engine::Ref<ICleanable> cleanable;
    Engine::Ref<Engine::Image> cleanlinessBarImage;
    Engine::Ref<Engine::Image> cleanlinessBarDangerousStateImage;
    Engine::Ref<Engine::Image> workstationDisabledImage;
    const float dangerousThreshold = 0.05f;

    static constexpr float kPulseScale = 1.25f;
    static constexpr float kPulseSeconds = 0.25f;
    static constexpr float kSettleSeconds = 0.1f;
    static constexpr float kRefreshDelay = 1.0f;

    WorkstationCleanlinessIndicator();

    void UpdateVisuals(float c);
    void RefreshFromCleanable();

    void Awake() override;
    void Start() override;

private:
    void HandleCleaningStarted();
    void HandleCleaningCompleted();
    void SetShown(Engine::Image* image, bool shown);
};

} // namespace Ostrel::Workstation
