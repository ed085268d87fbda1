#pragma once
// MachineMoneyStack: pays one bill of a machine's revenue per customer leaving one of its machines, with the
// base overflow rule. The machines (and so `machineBases` and its wiring) are not part of the game yet; the
// stack registers and takes the base rule.
#include "Money/MoneyStackBase.h"

namespace Ostrel {

class MachineMoneyStack : public MoneyStackBase {
public:
    // Called on a customer leaving one of its machines, with that machine's revenue per customer.
    void HandleOnCustomerLeaveMachine(int revenuePerCustomer) { SpawnMoney(revenuePerCustomer); }
};

} // namespace Ostrel
