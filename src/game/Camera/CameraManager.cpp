/*
 * Passes requests from the scene to the camera components on its own object, and copes with each
 * of them being absent. Awake claims the scene instance, finds the components and subscribes to
 * the end of customer following. StartFollowCustomer hands the view to the customer camera; the
 * follow camera gets it back only through that event.
 */
#include "Camera/CameraManager.h"

#include "Camera/CameraFocus.h"
#include "Camera/CameraFollow.h"
#include "Camera/CustomerFollowCamera.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace Ostrel {

void CameraManager::Awake() {
    // A manager refused here neither becomes the focus queue nor subscribes.
    if (!instance_.Claim(this)) return;
    ICameraFocusQueue::SetInstance(this);
    cameraFollow = GetComponent<CameraFollow>();
    cameraFocus = GetComponent<CameraFocus>();
    customerFollowCamera = GetComponent<CustomerFollowCamera>();
    if (CustomerFollowCamera* customerCamera = customerFollowCamera.Get())
        customerFocusSubscription_ = customerCamera->OnCustomerFocusFinished.Subscribe(
            this, [this] { HandleCustomerFocusFinished(); });
}

void CameraManager::OnDestroy() {
    // A refused manager never subscribed, so it has nothing to undo.
    if (instance_.Get() != this) return;
    if (CustomerFollowCamera* customerCamera = customerFollowCamera.Get())
        customerCamera->OnCustomerFocusFinished.Unsubscribe(customerFocusSubscription_);
}

void CameraManager::AddToFocusList(Engine::Transform* target, float focusTime,
                                   std::function<bool()> condition, std::function<void()> onFocus,
                                   std::function<void()> onFocusComplete) {
    if (CameraFocus* focus = cameraFocus.Get()) {
        focus->AddFocusTarget(target, focusTime, std::move(condition), std::move(onFocus),
                              std::move(onFocusComplete));
        return;
    }
    // Only the completion runs on this path; onFocus is dropped.
    if (onFocusComplete) onFocusComplete();
}

void CameraManager::EnableCameraFocus() {
    // Only sets the flag; visits queued earlier start at the visit queue's next Update.
    if (CameraFocus* focus = cameraFocus.Get()) focus->isFocusEnabled = true;
}

bool CameraManager::IsCameraFocusEnabled() const {
    const CameraFocus* focus = cameraFocus.Get();
    return focus && focus->isFocusEnabled;
}

bool CameraManager::IsCustomerFollowCameraActive() const {
    const CustomerFollowCamera* customerCamera = customerFollowCamera.Get();
    return customerCamera && customerCamera->isFollowing;
}

void CameraManager::StartFollowCustomer(Customer* customer) {
    SwitchCameras(true);
    if (CustomerFollowCamera* customerCamera = customerFollowCamera.Get()) {
        CameraFollow* follow = cameraFollow.Get();
        // The customer camera starts from this transform's pose and later flies back to it;
        // without a follow camera the manager's own transform serves.
        customerCamera->HandleTutorialStarted(customer, follow ? follow->transform() : transform());
    }
}

void CameraManager::FinishFollowCustomer() {
    // The cameras are not switched here, because the flight back takes time;
    // HandleCustomerFocusFinished does it on arrival.
    if (CustomerFollowCamera* customerCamera = customerFollowCamera.Get())
        customerCamera->HandleTutorialFinished();
}

void CameraManager::SwitchCameras(bool isCustomer) {
    CustomerFollowCamera* customerCamera = customerFollowCamera.Get();
    // Checked before anything is switched, so that the follow camera is not turned off with no
    // other to take over.
    if (!customerCamera) return;
    if (CameraFollow* follow = cameraFollow.Get()) follow->SetEnabled(!isCustomer);
    customerCamera->SetEnabled(isCustomer);
}

void CameraManager::HandleCustomerFocusFinished() {
    SwitchCameras(false);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<CameraManager>("CameraManager");
}

} // namespace Ostrel
