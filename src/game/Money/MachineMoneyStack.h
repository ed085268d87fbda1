#pragma once
// MachineMoneyStack: pays one bill of a machine's revenue per customer leaving one of its machines, with the
// base overflow rule.
#include "Money/MoneyStackBase.h"

#include "engine/core/Event.h"

#include <utility>
#include <vector>

namespace Ostrel {

class Customer;
class MachineBase;

class MachineMoneyStack : public MoneyStackBase {
public:
    // Editor-set.
    std::vector<Engine::Ref<MachineBase>> machineBases;

    void HandleOnCustomerLeaveMachine(MachineBase* machine, Customer* customer);

    void OnDestroy() override;

protected:
    void HandleCreated() override;

private:
    std::vector<std::pair<Engine::Ref<MachineBase>, Engine::SubscriptionId>> subscriptions_;
};

} // namespace Ostrel
