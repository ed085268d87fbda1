/*
 * Checks what the bill and customer pools add to plain queueing. Bills leave with a position, a
 * rotation, a value and a start point for their flight, while customers are listed as long as they
 * are out and come back through a static event. The tests load a pool record, normally fill it
 * with Initialize, spawn an object, and then compare the object's state with the pool's queue and
 * list. The starting sizes, ten bills and three customers, come from the loaded records, so the
 * counts expected here change with them.
 */
#include "PoolFixture.h"

#include "ObjectPooling/CustomerPool.h"
#include "ObjectPooling/MoneyPool.h"
#include "Player/Player.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

using Ostrel::Customer;
using Ostrel::CustomerPool;
using Ostrel::Money;
using Ostrel::Pooling::MoneyPool;

namespace {

using MoneyPoolTest = PoolFixture;

TEST_F(MoneyPoolTest, SpawnMoneyPlacesAndValuesABill) {
    auto* pool = Record<MoneyPool>("records/BillPool");
    pool->Initialize(nullptr);
    Engine::Quaternion rotation = Engine::Quaternion::Euler(0, 270, 0);

    Money* bill = pool->SpawnMoney({2, 1, -3}, rotation, 10);
    ASSERT_NE(bill, nullptr);
    EXPECT_TRUE(bill->gameObject()->activeSelf());
    EXPECT_EQ(bill->Value, 10);
    EXPECT_FLOAT_EQ(bill->transform()->position().x, 2);
    EXPECT_FLOAT_EQ(bill->transform()->position().z, -3);
    // The angle has been through a quaternion, so it is compared within 0.001 instead of exactly.
    // The check also relies on EulerAngles giving 270 and not the equal turn of -90.
    EXPECT_NEAR(bill->transform()->rotation().EulerAngles().y, 270, 1e-3);
    EXPECT_FLOAT_EQ(bill->blastStartPosition.x, 2);
    EXPECT_FLOAT_EQ(bill->blastStartPosition.y, 1) << "without a player, the spawn height";
    EXPECT_FLOAT_EQ(bill->blastStartPosition.z, -3);
    EXPECT_FALSE(bill->isBlasting);
    EXPECT_EQ(bill->ObjectType, Ostrel::CollectableObjectType::Money);
}

TEST_F(MoneyPoolTest, TheFlightStartsAtThePlayersHeight) {
    auto* player = Engine::GameObject::Create("Player");
    player->transform()->SetPosition({0, 1.5f, 0});
    player->AddComponent<Ostrel::Player>();
    auto* pool = Record<MoneyPool>("records/BillPool");

    // The spawn height of 0.2 differs from the player's 1.5, so the checks below show which one is
    // used. The player stands at x 0 and z 0, yet the flight keeps 2 and -3: the player supplies
    // the height alone.
    Money* bill = pool->SpawnMoney({2, 0.2f, -3}, {}, 10);
    ASSERT_NE(bill, nullptr);
    EXPECT_FLOAT_EQ(bill->blastStartPosition.x, 2);
    EXPECT_FLOAT_EQ(bill->blastStartPosition.y, 1.5f);
    EXPECT_FLOAT_EQ(bill->blastStartPosition.z, -3);
}

TEST_F(MoneyPoolTest, DespawnMoneyQueuesAndResetsTheBill) {
    auto* pool = Record<MoneyPool>("records/BillPool");
    pool->Initialize(nullptr);
    Money* bill = pool->SpawnMoney({0, 0, 0}, {}, 25);
    auto* target = Engine::GameObject::Create("Payment Point");
    // The target, the flag and the start time are moved off their reset values, as is the value of
    // 25, so that the checks after the despawn prove a reset and not an untouched field.
    bill->SetTarget(target->transform());
    bill->isBlasting = true;
    bill->blastStartTime = 4;
    // A spawned bill is solid and has a physics body. Asserting both first gives meaning to the
    // opposite checks after the despawn.
    ASSERT_FALSE(bill->GetComponent<Engine::BoxCollider>()->isTrigger());
    ASSERT_NE(bill->GetComponent<Engine::Rigidbody>(), nullptr);

    pool->DespawnMoney(bill);
    Frame(); // the physics body goes at the end of the frame

    EXPECT_TRUE(pool->IsQueued(bill));
    EXPECT_FALSE(bill->gameObject()->activeSelf());
    EXPECT_EQ(bill->Value, 0);
    EXPECT_FALSE(bill->HasTarget());
    EXPECT_FALSE(bill->isBlasting);
    EXPECT_EQ(bill->blastStartTime, 0);
    EXPECT_TRUE(bill->GetComponent<Engine::BoxCollider>()->isTrigger());
    EXPECT_EQ(bill->GetComponent<Engine::Rigidbody>(), nullptr);

    Money* again = pool->GetObject();
    EXPECT_NE(again, bill) << "first in, first out: the bill waits behind the nine others";
}

TEST_F(MoneyPoolTest, ABillDespawnedTwiceIsQueuedOnce) {
    auto* pool = Record<MoneyPool>("records/BillPool");
    pool->Initialize(nullptr);
    Money* bill = pool->SpawnMoney({0, 0, 0}, {}, 5);
    pool->DespawnMoney(bill);
    pool->DespawnMoney(bill);
    // Ten were queued, one went out and left nine, and the first despawn brought the count back to
    // ten. Eleven would mean the same bill is queued twice and could be handed to two callers.
    EXPECT_EQ(pool->QueuedCount(), 10u);
    EXPECT_EQ(CountLines(Engine::LogType::Warning, "already in the pool"), 1);
}

class CustomerPoolTest : public PoolFixture {
protected:
    CustomerPool* Pool() {
        auto* pool = Record<CustomerPool>("records/VisitorPool");
        pool->Initialize(nullptr);
        return pool;
    }
};

TEST_F(CustomerPoolTest, SpawnCustomerListsAPlacedCustomerOnItsWayToTheCounter) {
    CustomerPool* pool = Pool();
    Customer* c = pool->SpawnCustomer({4, 0, 4}, {}, true);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(c->transform()->position().x, 4);
    EXPECT_EQ(c->CustomerState, Customer::CustomerStates::MovingToCounter);
    ASSERT_EQ(pool->GetSpawnedCustomers().size(), 1u);
    EXPECT_EQ(pool->GetSpawnedCustomers()[0].Get(), c);
}

TEST_F(CustomerPoolTest, ACustomerThatLeavesGoesBackAndIsUnlisted) {
    CustomerPool* pool = Pool();
    Customer* a = pool->SpawnCustomer({}, {}, false);
    Customer* b = pool->SpawnCustomer({}, {}, false);
    // This state differs from the one a pooled customer should have, so the check for
    // MovingToCounter below shows that the return resets it.
    a->CustomerState = Customer::CustomerStates::Leaving;

    // The test never calls the pool to return the customer: raising the event is enough. No frame
    // runs before the checks, so the return must happen within Raise.
    Customer::OnCustomerLeave.Raise(a);

    EXPECT_TRUE(pool->IsQueued(a));
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(a->CustomerState, Customer::CustomerStates::MovingToCounter);
    ASSERT_EQ(pool->GetSpawnedCustomers().size(), 1u);
    EXPECT_EQ(pool->GetSpawnedCustomers()[0].Get(), b);
}

TEST_F(CustomerPoolTest, ACustomerReportedTwiceIsQueuedOnce) {
    CustomerPool* pool = Pool();
    Customer* a = pool->SpawnCustomer({}, {}, false);
    Customer::OnCustomerLeave.Raise(a);
    Customer::OnCustomerLeave.Raise(a);
    // Of three customers one went out, leaving two. The first report makes it three again, and the
    // second is refused with a warning.
    EXPECT_EQ(pool->QueuedCount(), 3u);
    EXPECT_EQ(CountLines(Engine::LogType::Warning, "already in the pool"), 1);
}

} // namespace
