/*
 * Turns movement events into animator parameters. Init subscribes to the employee's
 * EmployeeMovement: OnMoveUpdate writes the speed directly, and OnAgentDisabled sets it to 0 or
 * starts a ramp. Both handlers increase rampGeneration_, and a running ramp compares its own
 * number with it at each step, so only the latest source writes MoveSpeed.
 */
#include "Employee/EmployeeAnimation.h"

#include "Employee/EmployeeAnimationKeys.h"
#include "Employee/EmployeeBase.h"
#include "Employee/EmployeeMovement.h"
#include "Utils/RoutineManager.h"

#include "engine/async/Routine.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace Ostrel {

namespace {
// Runs in the routine manager, which may outlive the employee: it holds the companion by Ref and stops once
// the companion is gone or a newer ramp (or walking again) has taken over.
Engine::Routine RampMoveSpeedDown(Engine::Ref<EmployeeAnimation> animation, unsigned generation,
                                  float start) {
    float elapsed = 0;
    while (elapsed < EmployeeAnimation::kRampSeconds) {
        // Looked up again at each step, because the component may be destroyed while the routine
        // is suspended.
        EmployeeAnimation* a = animation.Get();
        if (!a || a->RampGeneration() != generation) co_return;
        elapsed += Engine::Time::DeltaTime();
        // Scales the starting speed by the time left. With start 2 and 0.07 s elapsed, 0.07 / 0.35
        // is 0.2 and the speed is 1.6. The clamp makes the last step write exactly 0 even when a
        // long frame overshoots.
        a->SetFloat(EmployeeAnimationKeys::MoveSpeed,
                    start * (1 - std::clamp(elapsed / EmployeeAnimation::kRampSeconds, 0.0f, 1.0f)));
        co_yield nullptr;
    }
}
} // namespace

EmployeeAnimation* EmployeeAnimation::Init(EmployeeBase* employee) {
    employeeBase = employee;
    // The employee must already hold its movement, or nothing is subscribed. The initialized check
    // keeps a second Init from subscribing twice.
    if (EmployeeMovement* movement = employee ? employee->Movement() : nullptr; movement && !initialized) {
        moveSubscription_ =
            movement->OnMoveUpdate.Subscribe(this, [this](float speed) { HandleMoveUpdate(speed); });
        disabledSubscription_ =
            movement->OnAgentDisabled.Subscribe(this, [this](bool animate) { HandleAgentDisabled(animate); });
    }
    initialized = true;
    return this;
}

float EmployeeAnimation::GetFloat(int id) const {
    Engine::Animator* a = animator.Get();
    return a ? a->GetFloat(id) : 0.0f;
}
void EmployeeAnimation::SetFloat(int id, float value) {
    if (Engine::Animator* a = animator.Get()) a->SetFloat(id, value);
}
bool EmployeeAnimation::GetBool(int id) const {
    Engine::Animator* a = animator.Get();
    return a && a->GetBool(id);
}
void EmployeeAnimation::SetBool(int id, bool value) {
    if (Engine::Animator* a = animator.Get()) a->SetBool(id, value);
}
void EmployeeAnimation::SetInt(int id, int value) {
    if (Engine::Animator* a = animator.Get()) a->SetInteger(id, value);
}
void EmployeeAnimation::SetTrigger(int id) {
    if (Engine::Animator* a = animator.Get()) a->SetTrigger(id);
}

void EmployeeAnimation::HandleMoveUpdate(float speed) {
    // Ends a running ramp, which would otherwise keep pulling the fresh speed towards 0.
    ++rampGeneration_;
    SetFloat(EmployeeAnimationKeys::MoveSpeed, speed);
}

void EmployeeAnimation::HandleAgentDisabled(bool animate) {
    // Increased before the branch, so that an immediate stop also cancels an older ramp that would
    // write a non-zero speed over the 0.
    const unsigned generation = ++rampGeneration_;
    if (!animate) {
        SetFloat(EmployeeAnimationKeys::MoveSpeed, 0);
        return;
    }
    // The ramp starts from the value the animator holds now, so the speed does not jump.
    Engine::Routine ramp = RampMoveSpeedDown(Engine::Ref<EmployeeAnimation>(this), generation,
                                             GetFloat(EmployeeAnimationKeys::MoveSpeed));
    // Without a routine manager the ramp runs on this component instead.
    if (RoutineManager* routines = RoutineManager::Instance())
        routines->StartRoutineInPool(std::move(ramp));
    else
        StartCoroutine(std::move(ramp));
}

void EmployeeAnimation::OnDestroy() {
    EmployeeBase* employee = employeeBase.Get();
    EmployeeMovement* movement = employee ? employee->Movement() : nullptr;
    // The subscriptions live in the movement, so they can be removed only while the employee and
    // its movement still exist.
    if (movement && initialized) {
        movement->OnMoveUpdate.Unsubscribe(moveSubscription_);
        movement->OnAgentDisabled.Unsubscribe(disabledSubscription_);
    }
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<EmployeeAnimation>("EmployeeAnimation")
                                .Field("animator", &EmployeeAnimation::animator);
}

} // namespace Ostrel
