#pragma once
// CustomerManager: spawns customers and dispatches them. Its own position is where customers appear and where
// they leave. Counters and customer targets (stations, machines) register with it. Three seconds after it is
// created it fills every counter line at once; once the game has started it spawns a customer into the
// emptiest counter line every `generateCustomerPeriod` and, each frame, reserves a target for the front
// customer of at most one counter, the kind rolled by the targeting settings.
#include "CustomerManager/CustomerTargetingSettings.h"
#include "Managers/ManagerBase.h"
#include "ObjectPooling/CustomerPool.h"
#include "Utils/SceneInstance.h"
#include "WorkPlaces/ICustomerTarget.h"

#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <vector>

namespace Ostrel {

class CashierEmployee;
class Counter;
class Customer;

class CustomerManager : public ManagerBase {
public:
    // Editor-set.
    Engine::Ref<CustomerPool> customerPool;
    float generateCustomerPeriod = 0.25f; // seconds between spawn attempts
    Engine::Ref<CustomerTargetingSettings> customerTargetingSettings;

    // The first manager created; a later one destroys itself.
    static CustomerManager* Instance() { return instance_.Get(); }

    // Spawns one customer per slot of every registered counter line, once, provided counters and customer
    // targets have registered; without them the manager stays idle for the rest of the scene.
    void Initialize() override;
    bool IsInitialized() const { return isInitialized; }

    // A customer from the pool in the line of the counter with the fewest customers that has room (ties: the
    // earliest registered); none when every line is full or the pool gives none.
    Customer* GenerateRandomCustomer(bool isOnStart);
    // One step of the reservation rotation: examines the counter whose turn it is.
    void SetCountersCustomerTarget();
    // With a customer: the first target already reserved for it. Otherwise an available target that is no
    // toilet, its kind rolled by the targeting settings; none when nothing fits.
    ICustomerTarget* GetRandomAvailableCustomerTarget(const Customer* customer);
    // The available targets of the listed kinds, kind by kind in registration order; empty when none.
    std::vector<ICustomerTarget*>
    GetCustomerTargetsByType(const std::vector<CustomerTargetType>& types) const;
    // A counter with room in its line, chosen uniformly; none when every line is full.
    Counter* GetRandomCounterForCustomer() const;
    // The first registered counter without a cashier.
    bool GetAvailableCounterForCashier(Counter*& counter) const;
    Engine::Vector3 CustomerExitPoint() const;

    // Stations and machines register when they start serving; never removed, duplicates kept.
    void RegisterCustomerTarget(ICustomerTarget* target);
    // Appends, then every registered counter (the new one too) places its line and re-seats its cashier.
    void RegisterCounter(Counter* counter);
    // Removes a registered counter (the counter releases its own reserved target when it is switched off);
    // every registered cashier employee then forgets its counter and takes the first free one again.
    void UnregisterCounter(Counter* counter);
    // Cashier employees register at their first frame; duplicates kept.
    void RegisterCashier(CashierEmployee* cashier);

    const std::vector<Engine::Ref<Counter>>& Counters() const { return counters; }
    const std::vector<Engine::Ref<ICustomerTarget>>& CustomerTargets() const { return customerTargets; }
    const std::vector<Engine::Ref<CashierEmployee>>& Cashiers() const { return cashiers; }
    int CheckoutIndex() const { return checkoutIndex; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void InitializationCheck();
    Counter* GetAvailableCounter() const;

    std::vector<Engine::Ref<Counter>> counters;
    std::vector<Engine::Ref<ICustomerTarget>> customerTargets;
    std::vector<Engine::Ref<CashierEmployee>> cashiers;
    int checkoutIndex = 0;
    float lastCustomerSpawnedTime = 0.0f;
    bool isInitialized = false;
    bool poolMissingReported_ = false;
    // Reused by the per-frame reservation so that it allocates nothing.
    std::vector<ICustomerTarget*> candidates_;
    std::vector<CustomerTargetType> candidateTypes_;
    std::vector<ICustomerTarget*> candidatesOfKind_;

    static inline SceneInstance<CustomerManager, DuplicateRule::DestroyComponent> instance_;
};

} // namespace Ostrel
