/*
 * Ties a line of customers to its counter: while enabled it listens for completed checkouts, and
 * when disabled it sends the customers left in it elsewhere. OnEnable and OnDisable form a pair
 * around queueState, which is true exactly while a subscription is held. Re-homing runs as a
 * detached task on its own copy of the list, because the line itself may be gone before the delay
 * ends.
 */
#include "CustomerQueue/CounterCustomerQueue.h"

#include "Counter/Counter.h"
#include "Customer/Customer.h"

#include "engine/async/Async.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Application.h"

namespace Ostrel {

namespace {
constexpr float kRehomeDelay = 0.5f;
}

Engine::Transform* CounterCustomerQueue::QueuePosition() const {
    return QueuePositions.empty() ? nullptr : QueuePositions.front().Get();
}

void CounterCustomerQueue::OnEnable() {
    // A second OnEnable without an OnDisable between must not subscribe twice, or the first
    // subscription id would be lost.
    if (queueState) return;
    Counter* owner = counter.Get();
    // Without a counter queueState stays false, so a later OnEnable tries again and OnDisable has
    // nothing to undo.
    if (!owner) return;
    checkoutSubscription_ = owner->OnCustomerCheckoutCompleted.Subscribe(
        this, [this](Customer* customer) { RemoveCustomerFromQueue(customer); });
    // The id is valid only for this counter's event, so the counter is remembered apart from the
    // public field, which may be reassigned before OnDisable.
    subscribedCounter_ = owner;
    queueState = true;
}

void CounterCustomerQueue::OnDisable() {
    if (queueState) {
        if (Counter* owner = subscribedCounter_.Get())
            owner->OnCustomerCheckoutCompleted.Unsubscribe(checkoutSubscription_);
        subscribedCounter_.Reset();
        checkoutSubscription_ = 0;
        queueState = false;
    }
    // At quit nobody is left to re-home.
    if (Engine::Application::IsQuitting() || CustomersInQueue.empty()) return;
    Engine::Ref<CounterCustomerQueue> self(this);
    // The identity is taken now because the reference may no longer resolve after the delay. The
    // list goes by value, so the coroutine holds its own copy.
    RehomeCustomersAfterDelay(self, self.Identity(), CustomersInQueue).Forget();
}

Engine::Task<void>
CounterCustomerQueue::RehomeCustomersAfterDelay(Engine::Ref<CounterCustomerQueue> line,
                                                const void* lineIdentity,
                                                std::vector<Engine::Ref<Customer>> customers) {
    co_await Engine::Async::Delay(kRehomeDelay);
    for (const auto& entry : customers) {
        Customer* customer = entry.Get();
        // Only customers that still stand in this line: one returned to the pool meanwhile has begun a new
        // visit.
        if (!customer || customer->TargetCustomerQueue.Identity() != lineIdentity) continue;
        // A customer stands in one line at a time: it leaves this one before it joins another.
        customer->RemoveCustomerFromQueue();
        // If the line is gone, its list went with it. Erasing here does not disturb the loop,
        // which walks the copied list.
        if (CounterCustomerQueue* old = line.Get())
            std::erase_if(old->CustomersInQueue,
                          [customer](const Engine::Ref<Customer>& c) { return c == customer; });
        customer->HandleCounterDestroyed();
    }
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<CounterCustomerQueue>("CounterCustomerQueue")
                                .Inherits<CustomerQueue>()
                                .Field("counter", &CounterCustomerQueue::counter);
}

} // namespace Ostrel
