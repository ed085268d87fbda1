/*
 * Gives machines their shared customer handling. Awake starts a task that registers the machine
 * with the customer manager once its zone is unlocked. From then on the manager can offer it
 * customers, and SetAssignedCustomer turns each into a reservation or a place in the line. The
 * line later writes assignedCustomer itself; nothing here sets it.
 */
#include "Machines/MachineBase.h"

#include "Customer/Customer.h"
#include "CustomerManager/CustomerManager.h"
#include "CustomerQueue/MachineCustomerQueue.h"
#include "Utils/Logger.h"
#include "Zone/Zone.h"

#include "engine/async/Async.h"
#include "engine/content/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"

namespace Ostrel {

void MachineBase::Awake() {
    boxCollider_ = GetComponent<Engine::BoxCollider>();
    RegisterWhenZoneUnlocked().Forget();
}

Engine::Task<void> MachineBase::RegisterWhenZoneUnlocked() {
    co_await Engine::Async::WaitUntil([this] {
        const Zone* zone = DependentZone.Get();
        // An unassigned zone counts as locked, so such a machine keeps waiting and isn't
        // registered.
        return zone && zone->State() == ZoneState::Unlocked;
    });
    if (CustomerManager* manager = CustomerManager::Instance()) {
        manager->RegisterCustomerTarget(this);
        isRegistered_ = true;
    } else {
        Logging::Logger::Log("CustomerManager is not found, machine is not added to targets!",
                             Logging::LogLevel::Error, this);
    }
}

Customer* MachineBase::AssignedCustomer() const {
    return assignedCustomer.Get();
}

int MachineBase::TargetRevenue() const {
    const MachineConfiguration* config = machineConfiguration.Get();
    // Without a configuration, a default-constructed one supplies the value, so the defaults live
    // in one place.
    return config ? config->RevenuePerCustomer : MachineConfiguration{}.RevenuePerCustomer;
}

float MachineBase::CustomerUsageDuration() const {
    const MachineConfiguration* config = machineConfiguration.Get();
    return static_cast<float>(config ? config->CustomerUsageDuration
                                     : MachineConfiguration{}.CustomerUsageDuration);
}

Engine::Vector3 MachineBase::CustomerTargetPosition(Engine::Vector3 point) const {
    // The nearest point on the box lets a customer walk up to the machine's edge instead of its
    // centre.
    if (Engine::BoxCollider* box = boxCollider_.Get()) return box->ClosestPoint(point);
    return transform()->position();
}

bool MachineBase::IsLineFull() const {
    const MachineCustomerQueue* line = machineCustomerQueue.Get();
    // A missing line counts as full, so a machine that tests this before accepting customers takes
    // none.
    return !line || line->IsFullWithReservations();
}

void MachineBase::SetAssignedCustomer(Customer* customer) {
    MachineCustomerQueue* line = machineCustomerQueue.Get();
    if (!line || !customer) return;
    // Held already: listed in the line or handed over to this machine.
    if (line->Contains(customer) || assignedCustomer == customer) return;
    // The customer's current target tells the two stages apart: while it is still something else,
    // the call only reserves room and raises no event.
    if (customer->CustomerTarget.Get() != static_cast<ICustomerTarget*>(this)) {
        line->Reserve(customer);
        return;
    }
    // The reservation goes before the customer is added, so it isn't counted both as reserved and
    // as listed.
    line->CancelReservation(customer);
    if (CustomerQueue* current = customer->TargetCustomerQueue.Get(); current && current != line)
        current->RemoveCustomerFromQueue(customer);
    if (!line->AddCustomerToQueue(customer, false)) {
        // By now the customer has lost its reservation and its former queue, so a refusal leaves
        // it nowhere to wait.
        customer->Leave();
        return;
    }
    OnCustomerAssigned.Raise(customer);
}

namespace {
// Registered as abstract because the class has pure virtual methods. Concrete machines take over
// these fields through Inherits.
const auto g_registration = Engine::TypeRegistry::Abstract<MachineBase>("MachineBase")
                                .Field("DependentZone", &MachineBase::DependentZone)
                                .Field("machineConfiguration", &MachineBase::machineConfiguration)
                                .Field("machineCustomerQueue", &MachineBase::machineCustomerQueue);
}

} // namespace Ostrel
