/*
 * Pays a bill whenever a customer leaves one of the listed machines. HandleCreated subscribes to
 * each machine that exists and keeps its id, and OnDestroy uses those ids to unsubscribe, because
 * the callbacks capture this stack.
 */
#include "Money/MachineMoneyStack.h"

#include "Machines/MachineBase.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel {

void MachineMoneyStack::HandleCreated() {
    MoneyStackBase::HandleCreated();
    for (const auto& entry : machineBases)
        if (MachineBase* machine = entry.Get())
            subscriptions_.emplace_back(
                entry, machine->OnCustomerLeaveMachine.Subscribe(this, [this](MachineBase* m, Customer* c) {
                    HandleOnCustomerLeaveMachine(m, c);
                }));
}

void MachineMoneyStack::OnDestroy() {
    // A machine destroyed earlier gives null here; its event went with it, so nothing is left to
    // unsubscribe.
    for (const auto& [machine, id] : subscriptions_)
        if (MachineBase* m = machine.Get()) m->OnCustomerLeaveMachine.Unsubscribe(id);
    subscriptions_.clear();
    MoneyStackBase::OnDestroy();
}

void MachineMoneyStack::HandleOnCustomerLeaveMachine(MachineBase* machine, Customer* /*customer*/) {
    if (machine) SpawnMoney(machine->TargetRevenue());
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<MachineMoneyStack>("MachineMoneyStack")
                                .Inherits<MoneyStackBase>()
                                .Field("machineBases", &MachineMoneyStack::machineBases);
}
} // namespace Ostrel
