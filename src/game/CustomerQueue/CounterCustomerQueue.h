#pragma once
// CounterCustomerQueue: the line at a counter, where spawned customers wait for checkout. It lets a customer
// go when the counter completes its checkout; switched off (its counter replaced or removed), it hands its
// customers to other counters half a second later.
#include "CustomerQueue/CustomerQueue.h"

#include "engine/async/Task.h"
#include "engine/core/Event.h"

namespace Ostrel {

class Counter;

class CounterCustomerQueue : public CustomerQueue {
public:
    // Editor-set: the owning counter.
    Engine::Ref<Ostrel::Counter> counter;

    Engine::Transform* QueuePosition() const override;

    void OnEnable() override;
    void OnDisable() override;

private:
    // Outlives the line: the line's object may be destroyed during the wait.
    static Engine::Task<void> RehomeCustomersAfterDelay(Engine::Ref<CounterCustomerQueue> line,
                                                        const void* lineIdentity,
                                                        std::vector<Engine::Ref<Customer>> customers);

    bool queueState = false; // subscribed to the counter's checkout event
    Engine::Ref<Ostrel::Counter> subscribedCounter_;
    Engine::SubscriptionId checkoutSubscription_ = 0;
};

} // namespace Ostrel
