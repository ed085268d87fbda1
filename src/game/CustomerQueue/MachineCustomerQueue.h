#pragma once
// MachineCustomerQueue: the line shared by a group of service machines. Each frame it hands its front
// customer to the first machine of `machineBases` that can take it (so at most one customer leaves the line
// a frame), and again at once whenever a machine's customer leaves.
//
// Customers reserved for one of its machines at a counter are not listed until their checkout sends them
// here, but the line keeps room for them while they wait at the counter.
#include "CustomerQueue/CustomerQueue.h"

#include "engine/core/Event.h"

#include <vector>

namespace Ostrel {

class MachineBase;

class MachineCustomerQueue : public CustomerQueue {
public:
    // Editor-set: the group's machines in priority order; the first empty entry ends the list.
    std::vector<Engine::Ref<MachineBase>> machineBases;

    MachineCustomerQueue() { SetReceivesUpdates(true); }

    Engine::Transform* QueuePosition() const override;

    // Keeps room for a customer reserved at a counter (once per customer).
    void Reserve(Customer* customer);
    void CancelReservation(Customer* customer);
    // Reserved customers still waiting at their counter.
    int ReservationCount() const;
    // Full, counting the reserved customers.
    bool IsFullWithReservations() const { return CustomerCount() + ReservationCount() >= QueueCustomerLimit; }

    // Gives the front customer to the first machine able to take it; false when nothing moved.
    bool TryHandOver();
    void HandleCustomerLeaveMachine(MachineBase* machine, Customer* customer);
    // The listed customer nearest to the machine (the first of equals), or none.
    Customer* GetClosestCustomerToMachine(const MachineBase* machine) const;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    // A reservation lasts while its customer waits in a counter line with no target yet.
    static bool IsWaitingReservation(const Customer* customer);

    std::vector<Engine::Ref<Customer>> reservations_;
    std::vector<std::pair<Engine::Ref<MachineBase>, Engine::SubscriptionId>> subscriptions_;
};

} // namespace Ostrel
