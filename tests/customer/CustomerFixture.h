/*
 * SetUp lays a 40 by 40 navigation floor and fills the pool's template, and the Make helpers then
 * add objects to that scene as a test asks for them. Managers and customers share the one pool,
 * which the fixture owns, while the engine owns the scene objects and the helpers return plain
 * pointers to them. A test makes its manager first when it needs one, then counters and stations,
 * and drives time itself. Counters reach the manager without a call from the helper, but stations
 * have to be registered by the test.
 */
#pragma once
// A café floor with a customer manager at its entry, the shipped customer prefab in a pool, counters with
// their lines, and stand-in stations and cashiers.
#include "support/EngineFixture.h"

#include "Counter/Counter.h"
#include "Customer/Customer.h"
#include "Customer/CustomerMovement.h"
#include "CustomerManager/CustomerManager.h"
#include "CustomerQueue/CounterCustomerQueue.h"
#include "ObjectPooling/CustomerPool.h"
#include "Utils/Logger.h"
#include "WorkPlaces/ICashier.h"
#include "WorkPlaces/ICustomerTarget.h"

#include "engine/content/Assets.h"
#include "engine/content/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavMeshSurface.h"

#include <memory>
#include <string>

namespace CustomerTesting {

using Ostrel::Counter;
using Ostrel::CounterCustomerQueue;
using Ostrel::Customer;
using Ostrel::CustomerManager;
using Ostrel::CustomerTargetType;
using CustomerStates = Ostrel::Customer::CustomerStates;
using Engine::Vector3;

// A station as the customer code sees one: a kind, an availability and a reservation.
class TestTarget : public Engine::Component, public Ostrel::ICustomerTarget {
public:
    Ostrel::CustomerTargetType kind = CustomerTargetType::PCDesk;
    bool open = true;
    // The reference goes empty when its customer is destroyed, so a reservation cannot outlive the
    // customer it was made for.
    Engine::Ref<Customer> assigned;
    int assignCalls = 0;

    Ostrel::CustomerTargetType CustomerTargetType() const override { return kind; }
    // Two independent conditions: a station with open set still counts as taken while a customer
    // is assigned, and clearing the assignment is enough to offer it again.
    bool IsTargetAvailable() const override { return open && !assigned; }
    Customer* AssignedCustomer() const override { return assigned.Get(); }
    int TargetRevenue() const override { return 10; }
    Vector3 CustomerTargetPosition(Vector3) const override { return transform()->position(); }
    // Null clears the reservation, and it is counted in assignCalls like any other call.
    void SetAssignedCustomer(Customer* customer) override {
        assigned = customer;
        ++assignCalls;
    }
};

class TestCashier : public Engine::Component, public ICashier {
public:
    int WorkerID() const override { return 0; }
    Engine::GameObject* WorkerObject() const override { return gameObject(); }
    void HandleCashierSit(Vector3) override {}
};

class CustomerFixture : public TestSupport::EngineFixture {
protected:
    static constexpr Vector3 kEntry{0, 0, -12};

    void SetUp() override {
        EngineFixture::SetUp();
        Ostrel::Logging::Logger::ResetConfiguration();
        auto* floor = Engine::GameObject::Create("Floor")->AddComponent<Engine::NavMeshSurface>();
        floor->size = {40, 40};
        pool = std::make_unique<Ostrel::CustomerPool>();
        pool->name = "Customers";
        pool->SetTemplate(Engine::Assets::Load<Engine::Prefab>("prefabs/Customer/Customer"));
    }
    void TearDown() override {
        // Scene objects go first because managers hold a plain pointer to the pool; resetting the
        // pool earlier would leave them pointing at freed memory during teardown.
        EngineFixture::TearDown();
        pool.reset();
        Ostrel::Logging::Logger::ResetConfiguration();
    }

    // The position serves as both ends of a visit: new customers appear there and leaving ones
    // walk back to it.
    CustomerManager* MakeManager(Vector3 at = kEntry) {
        auto* go = Engine::GameObject::Create("Customer Manager");
        go->transform()->SetPosition(at);
        auto* m = go->AddComponent<CustomerManager>();
        m->customerPool = pool.get();
        return m;
    }

    // A counter whose line starts at `front` and runs towards negative z.
    Counter* MakeCounter(Vector3 front, int limit = 4, const std::string& name = "Counter") {
        auto* go = Engine::GameObject::Create(name);
        // The object stays off until line and counter refer to each other, so whatever they do on
        // activation finds the limit, the front point and both links in place.
        go->SetActive(false);
        // The counter stands 1.5 beyond the front of its line: a front at z 5 puts the object at z
        // 6.5.
        go->transform()->SetPosition(front + Vector3{0, 0, 1.5f});
        auto* frontPoint = Engine::GameObject::Create("Front", go->transform());
        frontPoint->transform()->SetPosition(front);
        auto* line = go->AddComponent<CounterCustomerQueue>();
        auto* counter = go->AddComponent<Counter>();
        line->QueueCustomerLimit = limit;
        line->QueuePositions = {frontPoint->transform()};
        line->counter = counter;
        counter->customerQueue = line;
        counter->cashierSeatTransform = go->transform();
        go->SetActive(true);
        return counter;
    }
    static CounterCustomerQueue* Line(Counter* c) { return c->GetCounterCustomerQueue(); }

    TestTarget* MakeTarget(CustomerTargetType kind, Vector3 at, const std::string& name = "Station") {
        auto* go = Engine::GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* t = go->AddComponent<TestTarget>();
        t->kind = kind;
        return t;
    }
    TestCashier* MakeCashier() { return Engine::GameObject::Create("Cashier")->AddComponent<TestCashier>(); }

    Customer* Spawn(Vector3 at) { return pool->SpawnCustomer(at, Engine::Quaternion::Identity(), false); }

    // The first seed from `from` on whose first integer roll in [0, 100) satisfies `accept`; the random
    // source is left seeded with it.
    template <class F> static std::uint64_t SeedWhoseFirstRoll(F accept, std::uint64_t from = 1) {
        // The loop has no upper bound, so accept must hold for some value from 0 to 99 or the call
        // does not return.
        for (std::uint64_t seed = from;; ++seed) {
            Engine::Random::InitState(seed);
            const int roll = Engine::Random::Range(0, 100);
            if (accept(roll)) {
                // Trying the seed used up its first value. Seeding again puts that value back, so
                // the code under test draws the roll that was accepted.
                Engine::Random::InitState(seed);
                return seed;
            }
        }
    }

    // Height is ignored, so a difference in y between a customer and a floor point does not count
    // as distance.
    static float Flat(Vector3 a, Vector3 b) { return Engine::Vector2{a.x - b.x, a.z - b.z}.Magnitude(); }

    std::unique_ptr<Ostrel::CustomerPool> pool;
};

} // namespace CustomerTesting
