/*
 * Plays camera visits from a queue, one coroutine at a time. AddFocusTarget only queues; Update
 * starts a sequence, which takes visits from the front and lets FocusOnTarget fly and hold. A
 * visit's completion waits in the queue and then in currentVisit_, so OnDestroy has to empty both.
 */
#include "Camera/CameraFocus.h"

#include "Camera/CameraFollow.h"

#include "engine/async/Async.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tweens/Tweens.h"

namespace Ostrel {

void CameraFocus::Awake() {
    cameraFollow = GetComponent<CameraFollow>();
}

void CameraFocus::AddFocusTarget(Engine::Transform* target, float focusTime, std::function<bool()> condition,
                                 std::function<void()> onFocus, std::function<void()> onFocusComplete) {
    focusTargets.push_back(FocusTarget{Engine::Ref<Engine::Transform>(target), std::move(condition),
                                       std::move(onFocus), std::move(onFocusComplete), focusTime});
}

void CameraFocus::Update() {
    if (isFocusEnabled && !focusTargets.empty() && !isFocusing) StartFocusSequence().Forget();
}

Engine::Task<void> CameraFocus::StartFocusSequence() {
    if (isFocusing || focusTargets.empty()) co_return;
    // Set before the first wait, so that the next Update does not start a second sequence beside
    // this one.
    isFocusing = true;
    if (CameraFollow* follow = cameraFollow.Get()) follow->isFollowEnabled = false;
    co_await Engine::Async::Delay(kSequenceStartDelay);
    // The queue is tested again after each visit, so one added meanwhile, even by a completion,
    // joins this sequence.
    while (!focusTargets.empty()) {
        // Held in a member rather than a local, so that OnDestroy can still reach the completion
        // while the coroutine is suspended.
        currentVisit_ = std::move(focusTargets.front());
        focusTargets.pop_front();
        Engine::Transform* target = currentVisit_->Target.Get();
        if (target && target->gameObject()->activeInHierarchy())
            co_await FocusOnTarget(target, currentVisit_->FocusTime);
        // A skipped visit moves nothing but still completes.
        FinishCurrentVisit();
    }
    focusTargets.clear();
    if (CameraFollow* follow = cameraFollow.Get()) follow->ToggleFollow(true);
    isFocusing = false;
}

Engine::Task<void> CameraFocus::FocusOnTarget(Engine::Transform* target, float focusTime) {
    // The point may be destroyed during the waits below, so the final event reads this reference
    // instead of the raw pointer.
    Engine::Ref<Engine::Transform> visited(target);
    OnFocusStarted.Raise(target);
    // Not awaited: it lasts as long as the move, whose wait covers both.
    Engine::Tweens::Rotate(transform(), {focusRotationAngle, 0, 0}, focusMoveDuration)
        .SetEase(Engine::Ease::InOutSine);
    // The destination is fixed at take-off. With the default offset, a point at (2, 0, 5) puts the
    // camera at (2, 9, -1).
    Engine::Tween move =
        Engine::Tweens::Move(transform(), target->position() + focusOffset, focusMoveDuration)
            .SetEase(Engine::Ease::InOutSine);
    co_await Engine::Tweens::Await(move);
    if (currentVisit_ && currentVisit_->OnFocus) currentVisit_->OnFocus();
    co_await Engine::Async::Delay(focusTime > 0 ? focusTime : defaultFocusTime);
    // Ends the visit before OnFocusCompleted is raised; the sequence's own call afterwards then
    // finds no visit and does nothing.
    FinishCurrentVisit();
    OnFocusCompleted.Raise(visited.Get());
}

void CameraFocus::FinishCurrentVisit() {
    if (!currentVisit_) return;
    // The visit is cleared before its completion runs, so a nested call cannot run it again.
    std::function<void()> onComplete = std::move(currentVisit_->OnFocusComplete);
    currentVisit_.reset();
    if (onComplete) onComplete();
}

void CameraFocus::OnDestroy() {
    // The sequence dies with the component: whoever waits on a visit still hears that it is over.
    FinishCurrentVisit();
    while (!focusTargets.empty()) {
        std::function<void()> onComplete = std::move(focusTargets.front().OnFocusComplete);
        focusTargets.pop_front();
        if (onComplete) onComplete();
    }
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<CameraFocus>("CameraFocus")
                                .Field("focusMoveDuration", &CameraFocus::focusMoveDuration)
                                .Field("focusRotationAngle", &CameraFocus::focusRotationAngle)
                                .Field("focusOffset", &CameraFocus::focusOffset)
                                .Field("defaultFocusTime", &CameraFocus::defaultFocusTime);
}

} // namespace Ostrel
