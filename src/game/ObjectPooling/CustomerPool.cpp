#include "ObjectPooling/CustomerPool.h"

namespace Ostrel {

// The subscription lasts as long as the asset: it is bound to the asset's life.
CustomerPool::CustomerPool() {
    Customer::OnCustomerLeave.Subscribe(this, [this](Customer* customer) { HandleCustomerLeft(customer); });
}

Customer* CustomerPool::SpawnCustomer(Engine::Vector3 position, Engine::Quaternion rotation, bool isOnStart) {
    Customer* customer = GetObject(nullptr);
    if (!customer) return nullptr;
    customer->transform()->SetPositionAndRotation(position, rotation);
    customer->HandleCustomerSpawned(isOnStart);
    spawnedCustomers.emplace_back(customer);
    return customer;
}

void CustomerPool::ReturnCustomerToPool(Customer* customer) {
    if (!ReturnObject(customer)) return;
    customer->HandleCustomerDespawned();
    // Customers destroyed with their scene leave the list too.
    std::erase_if(spawnedCustomers,
                  [customer](const Engine::Ref<Customer>& c) { return !c || c == customer; });
}

namespace {
const auto g_registration =
    Pooling::PoolAsset<Customer>::WithPoolFields(Engine::TypeRegistry::Record<CustomerPool>("CustomerPool"));
}

} // namespace Ostrel
