/*
 * Moves customers from a shared line to the machines it serves. Both Update and the machines'
 * leave event end in TryHandOver, which pairs the front customer with a free machine and takes it
 * out of the line. Reservations are a separate list that affects only the counted room: entries
 * are judged by the customer's current state, so one that no longer waits stops counting without
 * an explicit cancel.
 */
#include "CustomerQueue/MachineCustomerQueue.h"

#include "Customer/Customer.h"
#include "Machines/MachineBase.h"

#include "engine/content/TypeRegistry.h"

#include <algorithm>
#include <limits>

namespace Ostrel {

Engine::Transform* MachineCustomerQueue::QueuePosition() const {
    return QueuePositions.empty() ? nullptr : QueuePositions.front().Get();
}

void MachineCustomerQueue::Awake() {
    for (const auto& entry : machineBases) {
        MachineBase* machine = entry.Get();
        // Stops at the first empty entry, as TryHandOver does, so the machines listened to are the
        // ones that can be given a customer.
        if (!machine) break;
        const Engine::SubscriptionId id = machine->OnCustomerLeaveMachine.Subscribe(
            this, [this](MachineBase* m, Customer* c) { HandleCustomerLeaveMachine(m, c); });
        // Machine and id are stored together so that OnDestroy unsubscribes from exactly these
        // machines, even if machineBases has changed since.
        subscriptions_.emplace_back(Engine::Ref<MachineBase>(machine), id);
    }
}

void MachineCustomerQueue::OnDestroy() {
    for (const auto& [machine, id] : subscriptions_)
        if (MachineBase* m = machine.Get()) m->OnCustomerLeaveMachine.Unsubscribe(id);
    subscriptions_.clear();
}

void MachineCustomerQueue::Update() {
    std::erase_if(reservations_,
                  [](const Engine::Ref<Customer>& c) { return !IsWaitingReservation(c.Get()); });
    TryHandOver();
}

// A destroyed customer arrives here as null and counts as no longer waiting.
bool MachineCustomerQueue::IsWaitingReservation(const Customer* customer) {
    return customer && customer->CustomerState == Customer::CustomerStates::InQueue &&
           !customer->CustomerTarget;
}

void MachineCustomerQueue::Reserve(Customer* customer) {
    // A second entry for the same customer would be counted twice and make the line look full too
    // early.
    if (!customer || std::find(reservations_.begin(), reservations_.end(), customer) != reservations_.end())
        return;
    reservations_.emplace_back(customer);
}

void MachineCustomerQueue::CancelReservation(Customer* customer) {
    std::erase_if(reservations_, [customer](const Engine::Ref<Customer>& c) { return c == customer; });
}

int MachineCustomerQueue::ReservationCount() const {
    // Filters again instead of returning the list's size, because a customer's state can change
    // between two prunings in Update.
    return static_cast<int>(
        std::count_if(reservations_.begin(), reservations_.end(),
                      [](const Engine::Ref<Customer>& c) { return IsWaitingReservation(c.Get()); }));
}

bool MachineCustomerQueue::TryHandOver() {
    Customer* front = GetFirstCustomerInQueue();
    if (!front) return false;
    for (const auto& entry : machineBases) {
        MachineBase* machine = entry.Get();
        if (!machine) break;
        // A busy machine is passed over, while an empty entry above ends the search.
        if (!machine->IsAvailableToUse()) continue;
        // Machine and customer are linked to each other before the customer leaves the line.
        // Removal comes last, as it also moves the others up.
        machine->assignedCustomer = front;
        front->SetCustomerTarget(machine);
        RemoveCustomerFromQueue(front);
        return true;
    }
    return false;
}

// A customer handed over by TryHandOver has left the list already, so the removal normally finds
// nothing and returns false. The freed machine gets no preference: the search starts again from
// the top of the list.
void MachineCustomerQueue::HandleCustomerLeaveMachine(MachineBase* /*machine*/, Customer* customer) {
    RemoveCustomerFromQueue(customer);
    TryHandOver();
}

Customer* MachineCustomerQueue::GetClosestCustomerToMachine(const MachineBase* machine) const {
    if (!machine) return nullptr;
    const Engine::Vector3 at = machine->transform()->position();
    Customer* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& entry : CustomersInQueue) {
        Customer* customer = entry.Get();
        if (!customer) continue;
        const float distance = Engine::Vector3::Distance(at, customer->transform()->position());
        // The strict comparison keeps the earlier customer when two are equally near.
        if (distance < bestDistance) {
            best = customer;
            bestDistance = distance;
        }
    }
    return best;
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<MachineCustomerQueue>("MachineCustomerQueue")
                                .Inherits<CustomerQueue>()
                                .Field("machineBases", &MachineCustomerQueue::machineBases);
}

} // namespace Ostrel
