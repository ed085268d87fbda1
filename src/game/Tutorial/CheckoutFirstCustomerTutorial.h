#pragma once
// CheckoutFirstCustomerTutorial: starts itself 3 s after it registers and ends at the first checkout at its
// counter. It then hands over to the customer-follow camera: the joystick is hidden, the customer hurries
// and the station's use is short until the customer leaves it; that hand-over outlives the phase object.
#include "Tutorial/TutorialBase.h"

namespace Ostrel {
class Counter;
class CounterManager;
class Customer;
} // namespace Ostrel

namespace Ostrel::Tutorial {

class CheckoutFirstCustomerTutorial : public TutorialBase {
public:
    static constexpr std::string_view kKind = "CheckoutFirstCustomerTutorial";
    std::string_view TutorialName() const override { return "Checkout First Customer"; }
    std::string_view TutorialDescription() const override { return "Get payment from first customer!"; }
    std::string_view tutorialCompletedSaveKey() const override {
        return "checkout-first-customer-tutorial-completed";
    }
    std::string_view tutorialActiveSaveKey() const override {
        return "checkout-first-customer-tutorial-active";
    }
    std::string_view KindName() const override { return kKind; }

    // Editor-set: the money the counter's stack pays, as one bill, for a checkout while this phase is
    // registered and not completed.
    int RevenueForTutorial = 30;
    Engine::Ref<Counter> counter;
    // Editor-set where the counter is made at run time: the phase watches the counter it keeps.
    Engine::Ref<CounterManager> counterManager;

    static constexpr int kRegisterAfterFrames = 3;
    static constexpr float kStartDelaySeconds = 3;
    static constexpr float kHurriedSpeed = 5;
    static constexpr float kNormalSpeed = 3.5f;
    static constexpr int kShortUsageSeconds = 2;

    void Start() override;
    void Update() override;
    void StartTutorial() override;
    void HandleCustomerCheckoutCompleted(Customer* customer);

protected:
    void RestoreWorld() override;

private:
    void WatchCounter();
    Engine::SubscriptionId checkoutSubscription_ = 0;
    Engine::Ref<Counter> watchedCounter_;
};

} // namespace Ostrel::Tutorial
