#pragma once
// CustomerPool: the pool of café visitors. A customer that reaches the exit point (Customer::OnCustomerLeave)
// comes back by itself.
#include "Customer/Customer.h"
#include "ObjectPooling/PoolAsset.h"

#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <vector>

namespace Ostrel {

class CustomerPool : public Pooling::PoolAsset<Customer> {
public:
    CustomerPool();

    // A customer at the given place, told it was spawned and listed; nothing when the pool cannot make one.
    Customer* SpawnCustomer(Engine::Vector3 position, Engine::Quaternion rotation, bool isOnStart);
    void ReturnCustomerToPool(Customer* customer);
    // The customers handed out and not yet returned.
    const std::vector<Engine::Ref<Customer>>& GetSpawnedCustomers() const { return spawnedCustomers; }

private:
    void HandleCustomerLeft(Customer* customer) { ReturnCustomerToPool(customer); }

    std::vector<Engine::Ref<Customer>> spawnedCustomers;
};

} // namespace Ostrel
