/*
 * Turns completed checkouts at the followed counters into bills on this stack. AddCounter
 * subscribes to a counter's event, the event leads to the handler, and the handler passes the
 * revenue on to SpawnRevenue or, during the tutorial, straight to SpawnMoney. The add, remove and
 * reset methods change counters and subscriptions_ together, so that each followed counter keeps
 * the id needed to unsubscribe it.
 */
#include "Money/CounterMoneyStack.h"

#include "Counter/Counter.h"
#include "Customer/Customer.h"
#include "Tutorial/CheckoutFirstCustomerTutorial.h"
#include "Tutorial/TutorialManager.h"

#include "engine/content/TypeRegistry.h"

#include <algorithm>

namespace Ostrel {

void CounterMoneyStack::AddCounter(Counter* counter) {
    if (!counter) return;
    counters.emplace_back(counter);
    const Engine::SubscriptionId id = counter->OnCustomerCheckoutCompleted.Subscribe(
        this, [this](Customer* customer) { Counter_OnCustomerCheckoutCompleted(customer); });
    subscriptions_.push_back({Engine::Ref<Counter>(counter), id});
}

void CounterMoneyStack::RemoveCounter(Counter* counter) {
    auto listed = std::find_if(counters.begin(), counters.end(),
                               [counter](const Engine::Ref<Counter>& c) { return c.Get() == counter; });
    // The null test is needed besides the search: a listed reference whose counter is gone also
    // gives null and would match a null argument.
    if (!counter || listed == counters.end()) return;
    counters.erase(listed);
    // A counter added twice has two subscriptions and pays twice per checkout; one call here takes
    // away one of them.
    auto sub = std::find_if(subscriptions_.begin(), subscriptions_.end(),
                            [counter](const Subscription& s) { return s.counter.Get() == counter; });
    if (sub != subscriptions_.end()) {
        counter->OnCustomerCheckoutCompleted.Unsubscribe(sub->id);
        subscriptions_.erase(sub);
    }
}

void CounterMoneyStack::ResetCounters() {
    for (const Subscription& s : subscriptions_)
        if (Counter* counter = s.counter.Get()) counter->OnCustomerCheckoutCompleted.Unsubscribe(s.id);
    subscriptions_.clear();
    counters.clear();
}

void CounterMoneyStack::Counter_OnCustomerCheckoutCompleted(Customer* customer) {
    // While the first-checkout phase waits or runs, a checkout pays the phase's revenue as one bill.
    Tutorial::CheckoutFirstCustomerTutorial* tutorial = nullptr;
    if (Tutorial::TutorialManager* manager = Tutorial::TutorialManager::Instance();
        manager && manager->TryGetTutorial(tutorial) && !tutorial->IsCompleted()) {
        if (customer && tutorial->RevenueForTutorial > 0) SpawnMoney(tutorial->RevenueForTutorial);
        // Returns even when nothing was paid, so the normal revenue is never added during the
        // tutorial phase.
        return;
    }
    ICustomerTarget* target = customer ? customer->CustomerTarget.Get() : nullptr;
    if (!target) return;
    SpawnRevenue(target->TargetRevenue());
}

void CounterMoneyStack::SpawnRevenue(int revenue) {
    if (revenue <= 0) return;
    // A revenue of 37 gives three bills of 10 and then one of 7; 40 gives four bills and no
    // remainder.
    for (int i = 0; i < revenue / kBillValue; ++i)
        SpawnMoney(kBillValue);
    if (const int rest = revenue % kBillValue; rest != 0) SpawnMoney(rest);
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<CounterMoneyStack>("CounterMoneyStack").Inherits<MoneyStackBase>();
}

} // namespace Ostrel
