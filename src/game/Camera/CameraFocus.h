#pragma once
// CameraFocus: plays queued camera visits one after another, first in first out. A sequence stops following,
// waits a moment, flies to each visited point in turn and holds there, then hands the camera back to the
// follow camera with a smooth return. Sequences start only while focusing is enabled (the start-up switches
// it on; panels switch it off while they are open); a started sequence runs to its end.
//
// Every queued visit runs its completion exactly once, also when its point is gone by its turn or the camera
// goes away first, so that whoever waits on a visit is never left waiting.
#include "Camera/FocusTarget.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"

#include <deque>
#include <optional>

namespace Ostrel {

class CameraFollow;

class CameraFocus : public Engine::Component {
public:
    // Editor-set.
    float focusMoveDuration = 0.55f;
    // Downward tilt during a visit, in degrees.
    float focusRotationAngle = 60;
    // Camera position relative to the visited point.
    Engine::Vector3 focusOffset{0, 9, -6};
    // The hold of a visit that asks for 0 seconds.
    float defaultFocusTime = 0.65f;

    // Process-wide: the visited point.
    static inline Engine::Event<Engine::Transform*> OnFocusStarted;
    static inline Engine::Event<Engine::Transform*> OnFocusCompleted;

    // The pause before the first visit of a sequence.
    static constexpr float kSequenceStartDelay = 0.25f;

    Engine::Ref<CameraFollow> cameraFollow;
    bool isFocusing = false;
    bool isFocusEnabled = false;

    void AddFocusTarget(Engine::Transform* target, float focusTime, std::function<bool()> condition,
                        std::function<void()> onFocus, std::function<void()> onFocusComplete);
    int FocusTargetsCount() const { return static_cast<int>(focusTargets.size()); }
    void ToggleFocus(bool state) { isFocusEnabled = state; }
    bool IsFocusEnabled() const { return isFocusEnabled; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<void> StartFocusSequence();
    Engine::Task<void> FocusOnTarget(Engine::Transform* target, float focusTime);
    // Runs the completion of the visit being played, once.
    void FinishCurrentVisit();

    std::deque<FocusTarget> focusTargets;
    // The visit being played, until its completion has run.
    std::optional<FocusTarget> currentVisit_;
};

} // namespace Ostrel
