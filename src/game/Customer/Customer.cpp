#include "Customer/Customer.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel {

void Customer::HandleCustomerSpawned(bool /*isOnStart*/) {
    CustomerState = CustomerStates::MovingToCounter;
    setBeforeLeaveTarget = false;
}

void Customer::HandleCustomerDespawned() {
    CustomerState = CustomerStates::MovingToCounter;
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<Customer>("Customer");
}

} // namespace Ostrel
