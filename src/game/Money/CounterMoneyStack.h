#pragma once
// CounterMoneyStack: pays a customer's checkout at one of its counters: bills of 10 and one of the remainder
// for the customer's target revenue. The counter manager wires the counters.
#include "Money/MoneyStackBase.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Ostrel {

class Counter;
class Customer;

class CounterMoneyStack : public MoneyStackBase {
public:
    std::vector<Engine::Ref<Counter>> counters;

    static constexpr int kBillValue = 10;

    // Appends and follows its checkouts (no duplicate check).
    void AddCounter(Counter* counter);
    void RemoveCounter(Counter* counter);
    void ResetCounters();

    void Counter_OnCustomerCheckoutCompleted(Customer* customer);
    // Bills of 10, then one bill of the remainder when it is not 0.
    void SpawnRevenue(int revenue);

private:
    struct Subscription {
        Engine::Ref<Counter> counter;
        Engine::SubscriptionId id;
    };
    std::vector<Subscription> subscriptions_;
};

} // namespace Ostrel
