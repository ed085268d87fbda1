#pragma once
// Counter: the checkout desk. It owns one counter line, a cashier seat and a checkout timer. While the line's
// first customer stands at its spot, has a reserved target and a cashier (the player or a cashier employee)
// is at the counter, the timer runs; at `checkoutTime` the customer is sent to its target and the checkout is
// announced. Any gap starts the timer over; the reservation is kept across resets.
//
// A counter that is switched off (its object replaced by a new counter level, or hidden) releases the target
// it reserved, so that no station stays reserved for a customer who will never arrive from here.
#include "WorkPlaces/ICashier.h"
#include "WorkPlaces/ICustomerTarget.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/WorldPositionCache.h"
#include "engine/math/Vector.h"

namespace Engine {
class Image;
}

namespace Ostrel {

class Customer;
class CounterCustomerQueue;

class Counter : public Engine::Component {
public:
    float checkoutTime = 1.5f;
    Engine::Ref<Engine::Image> checkoutProgressImage;
    Engine::Ref<Engine::Transform> cashierSeatTransform;
    Engine::Ref<CounterCustomerQueue> customerQueue;

    // A customer's checkout has completed (the money stack pays, the line lets the customer go).
    Engine::Event<Customer*> OnCustomerCheckoutCompleted;

    float checkoutTimer = 0;

    // Below this distance to its agent's destination the front customer is at its spot.
    static constexpr float kAtDestinationDistance = 1.0f;

    Engine::Vector3 CashierSeatPosition() const;
    ICashier* CurrentCashier() const { return currentCashier_.Get(); }
    ICustomerTarget* CustomerTarget() const { return customerTarget_.Get(); }
    void SetCustomerTarget(ICustomerTarget* target) { customerTarget_ = target; }
    CounterCustomerQueue* GetCounterCustomerQueue() const { return customerQueue.Get(); }

    // A new cashier (none clears) is asked to sit at once.
    void AssignCashier(ICashier* cashier);
    // A counter registered: the line places its customers at once and the cashier sits again.
    void HandleCounterUnlocked();
    void HandleCashierEnter(ICashier* cashier);
    void HandleCashierExit(ICashier* cashier);
    // Gives back the reserved target when it is still waiting for this counter's customer, and forgets it.
    void ReleaseCustomerTarget();
    void ResetCheckoutProgress();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    void CompleteCheckout(Customer* customer);

    Engine::Ref<ICashier> currentCashier_;
    Engine::Ref<ICustomerTarget> customerTarget_;
    // The seat stands still; its cashier and the player staying at the counter ask for it every frame.
    mutable Engine::WorldPositionCache seatPosition_;
};

} // namespace Ostrel
