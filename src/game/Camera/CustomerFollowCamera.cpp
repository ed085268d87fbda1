/*
 * Eases the camera towards a fixed offset from the customer while isFollowing is set, then tweens
 * it back to the saved start pose and reports the end.
 */
#include "Camera/CustomerFollowCamera.h"

#include "Customer/Customer.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/tweens/Tweens.h"

namespace Ostrel {

void CustomerFollowCamera::Start() {
    offset = {0, 12, -6};
}

void CustomerFollowCamera::HandleTutorialStarted(Customer* customer, Engine::Transform* startPoint) {
    // Without a start point the pose saved earlier is used again.
    if (startPoint) {
        startPosition = startPoint->position();
        startRotation = startPoint->eulerAngles();
    }
    transform()->SetPosition(startPosition);
    isFollowing = true;
    target = customer;
    OnCustomerFocusStarted.Raise();
}

void CustomerFollowCamera::Update() {
    if (!isFollowing) return;
    const Customer* customer = target.Get();
    if (!customer) return;
    const Engine::Vector3 position = transform()->position();
    // At 0.02 s a frame closes 7% of the remaining gap; the clamp prevents overshooting on long
    // frames.
    const float step = Engine::Mathf::Clamp01(kFollowSpeed * Engine::Time::DeltaTime());
    transform()->SetPosition(position + (customer->transform()->position() + offset - position) * step);
}

void CustomerFollowCamera::HandleTutorialFinished() {
    // The event comes about 1.85 s after this call, delay plus flight; the rotation has no delay
    // and ends sooner.
    Engine::Tweens::Move(transform(), startPosition, kReturnDuration)
        .SetDelay(kReturnDelay)
        .OnComplete([this] {
            // Handlers run while isFollowing is still true.
            OnCustomerFocusFinished.Raise();
            isFollowing = false;
        });
    Engine::Tweens::Rotate(transform(), startRotation, kReturnDuration);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<CustomerFollowCamera>("CustomerFollowCamera");
}

} // namespace Ostrel
