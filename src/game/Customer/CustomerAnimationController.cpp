/*
 * Passes two kinds of values on to the current animator: the walking speed published by the
 * movement component and the flags set by callers. The animator is looked up again on every write,
 * so a change of model needs no new subscription.
 */
#include "Customer/CustomerAnimationController.h"

#include "Customer/Customer.h"
#include "Customer/CustomerMovement.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel {

namespace {
constexpr std::string_view kMoveSpeed = "MoveSpeed";
}

void CustomerAnimationController::Start() {
    if (auto* movement = GetComponent<CustomerMovement>())
        movementSubscription_ = movement->OnCustomerMovementUpdate.Subscribe(
            this, [this](float speed) { HandleMovementUpdate(speed); });
}

void CustomerAnimationController::OnDestroy() {
    // An id of 0 means nothing was subscribed, as when Start found no movement component.
    if (auto* movement = GetComponent<CustomerMovement>(); movement && movementSubscription_)
        movement->OnCustomerMovementUpdate.Unsubscribe(movementSubscription_);
    movementSubscription_ = 0;
}

void CustomerAnimationController::HandleMovementUpdate(float speed) {
    if (auto* a = animator.Get()) a->SetFloat(kMoveSpeed, speed);
}

void CustomerAnimationController::SetBool(std::string_view name, bool value) {
    if (auto* a = animator.Get()) a->SetBool(name, value);
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<CustomerAnimationController>("CustomerAnimationController")
        .Field("animator", &CustomerAnimationController::animator);
}

} // namespace Ostrel
