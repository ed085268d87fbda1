/*
 * Exercises a pool's queue through bills: filling it, handing objects out, taking them back, and
 * coping with bad templates, repeated returns and destroyed objects. A bill is either queued,
 * hidden under the "Pooled Objects" parent, or handed out and active; when the queue has nothing
 * usable, GetObject copies the template. The tests follow this cycle through the queue count, the
 * pool's events and searches of the live objects. Destroyed objects go at the end of a frame, so a
 * test runs Frame before it looks for what is left.
 */
#include "PoolFixture.h"

#include "ObjectPooling/MoneyPool.h"

#include "engine/content/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"

#include <set>
#include <vector>

using Ostrel::Money;
using Ostrel::Pooling::MoneyPool;

namespace {

class PoolAssetTest : public PoolFixture {
protected:
    MoneyPool* BillPool() { return Record<MoneyPool>("records/BillPool"); }

    // Passing true counts hidden bills too. That matters because queued bills are inactive: after
    // a plain Initialize all ten are hidden and the expected count is still 10.
    static size_t Bills() { return Engine::FindObjectsByType<Money>(true).size(); }
    // Names need not be unique, so matches are counted: after a second Initialize two objects are
    // called "Pooled Objects".
    static int CountNamed(const std::string& name) {
        int n = 0;
        for (auto& go : Engine::Runtime::Get().Objects())
            if (go->name == name) ++n;
        return n;
    }
};

TEST_F(PoolAssetTest, InitializeQueuesHiddenCopiesUnderPooledObjects) {
    MoneyPool* pool = BillPool();
    int instantiated = 0;
    // The event is raised while Initialize fills the queue, so the subscription has to come first.
    // Subscribed afterwards, it would have counted 0 instead of 10.
    pool->OnObjectInstantiated.Subscribe([&](Money*) { ++instantiated; });
    pool->Initialize(nullptr);

    ASSERT_NE(pool->PooledObjectsParent(), nullptr);
    EXPECT_EQ(pool->PooledObjectsParent()->name, "Pooled Objects");
    EXPECT_EQ(pool->QueuedCount(), 10u);
    EXPECT_EQ(instantiated, 10);
    for (Engine::Transform* child : pool->PooledObjectsParent()->transform()->children()) {
        EXPECT_FALSE(child->gameObject()->activeSelf());
        EXPECT_TRUE(pool->IsQueued(child->gameObject()->GetComponent<Money>()));
    }
}

TEST_F(PoolAssetTest, TenQueuedThenAnEleventhNewOneAndAllElevenComeBack) {
    MoneyPool* pool = BillPool();
    pool->Initialize(nullptr);
    int instantiated = 0, retrieved = 0, returned = 0;
    // Subscribed after the fill, so the ten copies made by Initialize are not counted and the
    // expected total is 1.
    pool->OnObjectInstantiated.Subscribe([&](Money*) { ++instantiated; });
    pool->OnObjectRetrieved.Subscribe([&](Money*) { ++retrieved; });
    pool->OnObjectReturned.Subscribe([&](Money*) { ++returned; });

    std::vector<Money*> out;
    std::set<Money*> distinct;
    // One more than the ten queued: rounds 0 to 9 empty the queue, and round 10 finds nothing and
    // gets a new copy.
    for (int i = 0; i < 11; ++i) {
        Money* m = pool->GetObject();
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->gameObject()->activeSelf()) << "object " << i << " is shown";
        EXPECT_EQ(m->transform()->parent(), nullptr) << "no parent: the scene root";
        EXPECT_FALSE(pool->IsQueued(m)) << "object " << i << " is out of the queue";
        out.push_back(m);
        distinct.insert(m);
    }
    // The set drops repeats, so a size of 11 proves that no bill was handed out twice while still
    // in use.
    EXPECT_EQ(distinct.size(), 11u);
    EXPECT_EQ(instantiated, 1) << "only the eleventh is made anew";
    EXPECT_EQ(retrieved, 11);
    EXPECT_EQ(pool->QueuedCount(), 0u);

    for (Money* m : out)
        EXPECT_TRUE(pool->ReturnObject(m));
    EXPECT_EQ(returned, 11);
    // The extra bill is kept, so the pool grows from ten to eleven and is not cut back to its
    // initial size.
    EXPECT_EQ(pool->QueuedCount(), 11u);
    for (Money* m : out) {
        EXPECT_FALSE(m->gameObject()->activeSelf());
        EXPECT_EQ(m->transform()->parent(), pool->PooledObjectsParent()->transform());
    }
}

TEST_F(PoolAssetTest, GetObjectMovesTheObjectUnderTheGivenParent) {
    MoneyPool* pool = BillPool();
    pool->Initialize(nullptr);
    auto* holder = Engine::GameObject::Create("Counter Stack");
    Money* m = pool->GetObject(holder->transform());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->transform()->parent(), holder->transform());
}

TEST_F(PoolAssetTest, ReturningAnIdleObjectIsRefusedAndItIsHandedOutOnce) {
    MoneyPool* pool = BillPool();
    // The size has to be set before Initialize, which uses it for the fill. With a single bill in
    // the pool, a double entry would show at once: the second GetObject below would give m again.
    pool->SetInitialSize(1);
    pool->Initialize(nullptr);
    Money* m = pool->GetObject();
    ASSERT_TRUE(pool->ReturnObject(m));

    EXPECT_FALSE(pool->ReturnObject(m));
    EXPECT_EQ(CountLines(Engine::LogType::Warning, "already in the pool"), 1);
    EXPECT_EQ(pool->QueuedCount(), 1u);

    Money* first = pool->GetObject();
    Money* second = pool->GetObject();
    EXPECT_EQ(first, m);
    EXPECT_NE(second, m) << "the refused return did not queue the object a second time";
}

TEST_F(PoolAssetTest, ReturningNothingIsRefused) {
    MoneyPool* pool = BillPool();
    pool->Initialize(nullptr);
    EXPECT_FALSE(pool->ReturnObject(nullptr));
    EXPECT_EQ(CountLines(Engine::LogType::Warning, "Attempted to return a missing object"), 1);
    // A null return adds no empty entry, so the count stays at the ten from the fill.
    EXPECT_EQ(pool->QueuedCount(), 10u);
}

TEST_F(PoolAssetTest, ASecondInitializeMakesAnotherParentAndNoObjects) {
    MoneyPool* pool = BillPool();
    pool->Initialize(nullptr);
    Engine::GameObject* firstParent = pool->PooledObjectsParent();
    // The second call replaces the parent but does not repeat the fill. The first parent stays in
    // the scene, which gives two parents and still ten bills, not twenty.
    pool->Initialize(nullptr);

    EXPECT_EQ(CountNamed("Pooled Objects"), 2);
    EXPECT_NE(pool->PooledObjectsParent(), firstParent);
    EXPECT_EQ(pool->QueuedCount(), 10u);
    EXPECT_EQ(Bills(), 10u);
}

TEST_F(PoolAssetTest, WithoutATemplateThePoolLogsAndHandsOutNothing) {
    auto* pool = Record<MoneyPool>("records/PoolWithoutTemplate");
    pool->Initialize(nullptr);
    // The record asks for two objects, and each failed copy logs its own error.
    EXPECT_EQ(CountLines(Engine::LogType::Error, "Template reference is missing"), 2)
        << "one error per object it could not make";
    EXPECT_EQ(pool->QueuedCount(), 0u);

    // The failed fill left the queue empty, so this call tries to make a copy itself and fails the
    // same way. SpawnMoney has to pass that null on before it places or values anything.
    EXPECT_EQ(pool->GetObject(), nullptr);
    EXPECT_EQ(pool->SpawnMoney({1, 0, 1}, {}, 10), nullptr) << "the caller gets nothing, and no crash";
    EXPECT_EQ(pool->QueuedCount(), 0u);
}

TEST_F(PoolAssetTest, ATemplateWithoutTheComponentMakesNothing) {
    auto* pool = Record<MoneyPool>("records/CratePool");
    pool->Initialize(nullptr);
    EXPECT_EQ(CountLines(Engine::LogType::Error, "has no Ostrel::Money component"), 1);
    EXPECT_EQ(pool->QueuedCount(), 0u);
    EXPECT_EQ(pool->GetObject(), nullptr);
    // The discarded copies still exist until the frame ends, so counting before this call could
    // find them.
    Frame();
    EXPECT_EQ(CountNamed("Crate"), 0) << "the copies made to look for the component are removed";
}

TEST_F(PoolAssetTest, ALiveTemplateIsCopiedWithItsFields) {
    auto* original = Engine::GameObject::Create("Gold Bill");
    original->AddComponent<Money>();
    // Three different sizes, so that the values read from the copy can be told apart and traced
    // back to the template.
    original->AddComponent<Engine::BoxCollider>()->SetSize({2, 3, 4});
    MoneyPool pool;
    // The template here is a component on a living scene object, and the pool is a local one built
    // without a record. The original must stay out of the queue and remain active.
    pool.SetTemplate(original->GetComponent<Money>());
    pool.SetInitialSize(2);
    pool.Initialize(nullptr);

    Money* copy = pool.GetObject();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original->GetComponent<Money>());
    auto* box = copy->GetComponent<Engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size().x, 2);
    EXPECT_EQ(box->size().z, 4);
    EXPECT_TRUE(original->activeSelf()) << "the template itself is never handed out or hidden";
}

TEST_F(PoolAssetTest, ObjectsDestroyedWithTheirSceneAreNeverHandedOut) {
    MoneyPool* pool = BillPool();
    pool->SetInitialSize(3);
    pool->Initialize(nullptr);
    Engine::Object::Destroy(pool->PooledObjectsParent()); // the scene's objects go, the pool asset stays
    Frame();

    // The queue still holds three entries whose objects are gone. This one call has to drop them
    // all and then make a fresh copy, which leaves the count at 0.
    Money* m = pool->GetObject();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->IsDestroyed());
    EXPECT_TRUE(m->gameObject()->activeSelf());
    EXPECT_EQ(pool->QueuedCount(), 0u) << "the destroyed ones were dropped on the way";
}

TEST_F(PoolAssetTest, GetObjectBeforeInitializeMakesACopy) {
    MoneyPool* pool = BillPool();
    // Nothing has been queued yet, so the bill is copied on demand. Returning it works without
    // Initialize as well and takes the count from 0 to 1.
    Money* m = pool->GetObject();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(pool->ReturnObject(m));
    EXPECT_EQ(pool->QueuedCount(), 1u);
    EXPECT_FALSE(m->gameObject()->activeSelf());
}

TEST_F(PoolAssetTest, TruncatePoolDestroysTheQueuedObjects) {
    MoneyPool* pool = BillPool();
    pool->Initialize(nullptr);
    Money* out = pool->GetObject();
    // Nine of the ten bills are still queued and get destroyed. The pool no longer holds the
    // tenth, so it survives, and its holder can go on using it.
    pool->TruncatePool();
    Frame();
    EXPECT_EQ(pool->QueuedCount(), 0u);
    EXPECT_EQ(Bills(), 1u) << "the handed-out bill stays";
    EXPECT_FALSE(out->IsDestroyed());
}

} // namespace
