#pragma once
// CameraManager: the scene's front for the main camera's three game components: the follow camera, the
// queue of camera visits and the customer-follow camera. Zones, payment points and tutorials ask for visits
// through it (as the scene's ICameraFocusQueue); the start-up switches visits on once it is done.
#include "Utils/SceneInstance.h"
#include "Zone/ICameraFocusQueue.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Ostrel {

class CameraFollow;
class CameraFocus;
class Customer;
class CustomerFollowCamera;

class CameraManager : public Engine::Component, public ICameraFocusQueue {
public:
    Engine::Ref<CameraFollow> cameraFollow;
    Engine::Ref<CameraFocus> cameraFocus;
    Engine::Ref<CustomerFollowCamera> customerFollowCamera;

    static CameraManager* Instance() { return instance_.Get(); }

    // Without a visit queue on the camera the visit is not made and its completion runs at once.
    void AddToFocusList(Engine::Transform* target, float focusTime, std::function<bool()> condition,
                        std::function<void()> onFocus, std::function<void()> onFocusComplete) override;
    // Camera visits may run from now on.
    void EnableCameraFocus();
    bool IsCameraFocusEnabled() const;

    // The counter's checkout waits while a customer is followed.
    bool IsCustomerFollowCameraActive() const;
    void StartFollowCustomer(Customer* customer);
    void FinishFollowCustomer();
    // Exactly one of the follow camera and the customer-follow camera runs.
    void SwitchCameras(bool isCustomer);
    void HandleCustomerFocusFinished();

    CameraFollow* GetCameraFollow() const { return cameraFollow.Get(); }
    CameraFocus* GetCameraFocus() const { return cameraFocus.Get(); }

    void Awake() override;
    void OnDestroy() override;

private:
    Engine::SubscriptionId customerFocusSubscription_ = 0;
    static inline SceneInstance<CameraManager, DuplicateRule::DestroyComponent> instance_;
};

} // namespace Ostrel
