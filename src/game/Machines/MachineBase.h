#pragma once
// MachineBase: a customer target that serves customers from a shared machine line instead of a reserved
// seat (arcade machines, vending machines, toilets). It becomes a customer target once its zone is unlocked,
// turns a reservation into a place in its line and takes its usage time and revenue from its configuration.
//
// A customer reserved at a counter joins the line once, when its checkout sends it here; the machine
// accepts a customer it already holds (listed in its line or handed over to it) without sending it away.
#include "Machines/MachineConfiguration.h"
#include "WorkPlaces/ICustomerTarget.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine {
class BoxCollider;
}

namespace Ostrel {

class Customer;
class MachineCustomerQueue;
class Zone;

class MachineBase : public Engine::Component, public ICustomerTarget {
public:
    // Editor-set.
    Engine::Ref<Zone> DependentZone;
    Engine::Ref<MachineConfiguration> machineConfiguration;
    Engine::Ref<MachineCustomerQueue> machineCustomerQueue;

    // A customer is using the machine.
    bool IsOccupiedByCustomer = false;
    // The customer the line handed to this machine; the line writes it.
    Engine::Ref<Customer> assignedCustomer;

    // The line accepted a customer for this machine.
    Engine::Event<Customer*> OnCustomerAssigned;
    // A customer has started its use.
    Engine::Event<Customer*> OnCustomerOccupyMachine;
    // A customer's use has ended; the line and the machine money stack listen.
    Engine::Event<MachineBase*, Customer*> OnCustomerLeaveMachine;

    // ICustomerTarget.
    Ostrel::CustomerTargetType CustomerTargetType() const override = 0;
    bool IsTargetAvailable() const override = 0;
    Customer* AssignedCustomer() const override;
    int TargetRevenue() const override;
    Engine::Vector3 CustomerTargetPosition(Engine::Vector3 point) const override;
    // Without a line: nothing. A customer still standing in a counter line is a reservation: the line keeps
    // room for it until its checkout sends it here. A customer sent here joins the line (leaving the line it
    // stands in first); a line that refuses sends it away.
    void SetAssignedCustomer(Customer* customer) override;

    // The machine can take the front customer of its line now.
    virtual bool IsAvailableToUse() const = 0;

    // Seconds one customer stays (the configuration's, else its default).
    float CustomerUsageDuration() const;
    // The machine's line is full, counting the customers reserved for it.
    bool IsLineFull() const;
    // Registered as a customer target (its zone has been unlocked).
    bool IsRegistered() const { return isRegistered_; }

    void Awake() override;

protected:
    Engine::Ref<Engine::BoxCollider> boxCollider_;

private:
    Engine::Task<void> RegisterWhenZoneUnlocked();

    bool isRegistered_ = false;
};

} // namespace Ostrel
