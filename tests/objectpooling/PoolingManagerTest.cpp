/*
 * Covers the two managers that give access to pools. PoolingManager holds a list of pool assets,
 * fills them after a delay and finds them by type; ObjectPoolManager keeps lists of game objects
 * under string keys. They hand objects out in opposite orders: ObjectPoolManager gives back the
 * latest return first, whereas the bill pool gives the one that has waited longest. One test loads
 * the game's own pool records in place of the test ones.
 */
#include "PoolFixture.h"

#include "ObjectPooling/AdRewardPool.h"
#include "ObjectPooling/CustomerPool.h"
#include "ObjectPooling/MoneyPool.h"
#include "ObjectPooling/ObjectPoolManager.h"
#include "ObjectPooling/PoolingManager.h"

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"

using Ostrel::Pooling::AdRewardPool;
using Ostrel::Pooling::MoneyPool;
using Ostrel::Pooling::PoolingManager;

namespace {

class PoolingManagerTest : public PoolFixture {
protected:
    PoolingManager* AddManager(std::vector<Ostrel::Pooling::PoolAssetBase*> pools) {
        auto* go = Engine::GameObject::Create("Pooling Manager");
        auto* manager = go->AddComponent<PoolingManager>();
        // The pools are added after the component exists. This works because the manager reads its
        // list later, when the delay has run out; a fill during AddComponent would find the list
        // empty.
        for (auto* p : pools)
            manager->pools.emplace_back(p);
        return manager;
    }
};

TEST_F(PoolingManagerTest, ThePoolsFillThreeQuartersOfASecondAfterTheManagerIsCreated) {
    auto* bills = Record<MoneyPool>("records/BillPool");
    auto* visitors = Record<Ostrel::CustomerPool>("records/VisitorPool");
    AddManager({bills, visitors});

    // 0.7 s is just short of the 0.75 s delay, and the next 0.1 s brings it to 0.8 s, just past
    // it. The margin of 0.05 s on either side leaves room for whole frames.
    RunSeconds(0.7);
    EXPECT_FALSE(bills->IsInitialized());
    RunSeconds(0.1);
    EXPECT_TRUE(bills->IsInitialized());
    EXPECT_EQ(bills->QueuedCount(), 10u);
    EXPECT_EQ(visitors->QueuedCount(), 3u);
}

TEST_F(PoolingManagerTest, GetPoolFindsTheFirstPoolOfTheTypeOrWarns) {
    auto* bills = Record<MoneyPool>("records/BillPool");
    auto* rewards = Record<AdRewardPool>("records/RewardPool");
    PoolingManager* manager = AddManager({bills, rewards});
    EXPECT_EQ(PoolingManager::Instance(), manager);
    EXPECT_EQ(PoolingManager::Instance()->GetPool<AdRewardPool>(), rewards);
    EXPECT_EQ(manager->GetPool<MoneyPool>(), bills);

    PoolingManager* other = AddManager({bills});
    // The lookup stays within the manager's own list: the first manager holds a reward pool, but
    // this one has bills alone, so it returns null and warns. The warning gives the type without
    // its namespace.
    EXPECT_EQ(other->GetPool<AdRewardPool>(), nullptr);
    EXPECT_EQ(CountLines(Engine::LogType::Warning, "Pool of type AdRewardPool not found!"), 1);
}

TEST_F(PoolingManagerTest, ALaterManagerLeavesInstanceAloneAndFillsItsOwnPools) {
    auto* bills = Record<MoneyPool>("records/BillPool");
    auto* visitors = Record<Ostrel::CustomerPool>("records/VisitorPool");
    PoolingManager* first = AddManager({bills});
    PoolingManager* second = AddManager({visitors});
    // One second is past the fill delay of both managers. Being second costs a manager its place
    // as Instance, but not its life or its own fill.
    RunSeconds(1.0);
    EXPECT_EQ(PoolingManager::Instance(), first);
    EXPECT_FALSE(second->IsDestroyed());
    EXPECT_TRUE(bills->IsInitialized());
    EXPECT_TRUE(visitors->IsInitialized());
}

// The game's own pool records load and fill.
TEST_F(PoolingManagerTest, TheGamesPoolRecordsLoadAndFill) {
    // Drops the test content folder chosen in SetUp. This has to come before the first Record
    // call, or the addresses would be looked up among the test records.
    Engine::Content::SetRoot({});
    auto* bills = Record<MoneyPool>("records/pools/MoneyPool");
    auto* customers = Record<Ostrel::CustomerPool>("records/pools/CustomerPool");
    auto* rewards = Record<AdRewardPool>("records/pools/AdRewardPool");
    AddManager({bills, customers, rewards});
    RunSeconds(1.0);
    EXPECT_EQ(bills->QueuedCount(), 10u);
    EXPECT_EQ(customers->QueuedCount(), 10u);
    // GetObject leaves the collider a trigger, as it is on an idle bill. SpawnMoney, by contrast,
    // hands out a solid one.
    EXPECT_TRUE(bills->GetObject()->GetComponent<Engine::BoxCollider>()->isTrigger());
    EXPECT_FALSE(LogContains("Error"));
}

using ObjectPoolManagerTest = PoolFixture;

TEST_F(ObjectPoolManagerTest, ObjectsComeBackLastInFirstOutPlacedAndShown) {
    auto* manager = Engine::GameObject::Create("Object Pools")->AddComponent<Ostrel::ObjectPoolManager>();
    // Asking for an unknown key returns null and does not create a list for it, as the next check
    // shows. The list appears with the first return under that key.
    EXPECT_EQ(manager->GetObjectFromPool("Coffee", {}, {}), nullptr);
    EXPECT_EQ(manager->GetListByKey("Coffee"), nullptr);

    auto* a = Engine::GameObject::Create("Cup A");
    auto* b = Engine::GameObject::Create("Cup B");
    manager->ReturnObjectToPool("Coffee", a);
    manager->ReturnObjectToPool("Coffee", b);
    // The repeated return is refused with a warning, so the list holds two cups and not three.
    manager->ReturnObjectToPool("Coffee", b);
    EXPECT_EQ(CountLines(Engine::LogType::Warning, "already pooled"), 1);
    ASSERT_NE(manager->GetListByKey("Coffee"), nullptr);
    EXPECT_EQ(manager->GetListByKey("Coffee")->size(), 2u);
    EXPECT_FALSE(a->activeSelf());

    Engine::GameObject* got = manager->GetObjectFromPool("Coffee", {1, 2, 3}, {});
    // Cup B was returned last, so it comes out first.
    EXPECT_EQ(got, b);
    EXPECT_TRUE(b->activeSelf());
    EXPECT_FLOAT_EQ(b->transform()->position().y, 2);

    Engine::Object::Destroy(a);
    Frame();
    // Cup A was destroyed while still listed. The call removes its dead entry and, with nothing
    // else to offer, returns null; the list itself remains, now empty.
    EXPECT_EQ(manager->GetObjectFromPool("Coffee", {}, {}), nullptr) << "a destroyed object is skipped";
    EXPECT_TRUE(manager->GetListByKey("Coffee")->empty());
}

} // namespace
