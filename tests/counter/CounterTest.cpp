// Counters: the checkout timer and what resets it, cashiers entering and leaving the counter's volume, the
// released reservation of a counter switched off, and the counter manager's one counter object per level.
#include "money/StationsFixture.h"

#include "Counter/Counter.h"
#include "Counter/CounterManager.h"
#include "Customer/Customer.h"
#include "Customer/CustomerMovement.h"
#include "CustomerManager/CustomerManager.h"
#include "CustomerQueue/CounterCustomerQueue.h"
#include "Money/CounterMoneyStack.h"
#include "Money/MoneyStackPosition.h"
#include "ObjectPooling/CustomerPool.h"
#include "WorkPlaces/ICashier.h"
#include "Zone/PaidUnlockableZone.h"

#include "engine/content/Prefab.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/SphereCollider.h"

namespace StationsTests {
namespace {

using Engine::Vector3;
using Ostrel::Counter;
using Ostrel::Customer;

// A station as a counter sees one.
class StandInTarget : public Engine::Component, public Ostrel::ICustomerTarget {
public:
    // This one reference is the whole reservation: while it is empty the target is available, and
    // SetAssignedCustomer(nullptr) frees it again.
    Engine::Ref<Customer> assigned;
    // What a checkout for this target pays; a test that needs another sum overwrites it before the
    // checkout completes.
    int revenue = 10;
    Ostrel::CustomerTargetType CustomerTargetType() const override {
        return Ostrel::CustomerTargetType::PCDesk;
    }
    bool IsTargetAvailable() const override { return !assigned; }
    Customer* AssignedCustomer() const override { return assigned.Get(); }
    int TargetRevenue() const override { return revenue; }
    Vector3 CustomerTargetPosition(Vector3) const override { return transform()->position(); }
    void SetAssignedCustomer(Customer* customer) override { assigned = customer; }
};

// Counts the requests to sit and ignores the seat position, so the worker stays exactly where the
// test put it and leaves the counter's volume only when the test moves it.
class StandInCashier : public Engine::Component, public ICashier {
public:
    int sits = 0;
    int WorkerID() const override { return 0; }
    Engine::GameObject* WorkerObject() const override { return gameObject(); }
    void HandleCashierSit(Vector3) override { ++sits; }
};

// Serves both the single counter tests and, through an alias, the counter manager tests. SetUp
// prepares the floor, customer pool and money manager; counters, targets and workers are made by
// each test as it needs them.
class CounterTest : public StationsFixture {
protected:
    void SetUp() override {
        StationsFixture::SetUp();
        // Customers walk with a navigation agent, so the surface has to exist before the first one
        // is spawned and sent to the line.
        CreateObject("Floor")->AddComponent<Engine::NavMeshSurface>()->size = {40, 40};
        customers = std::make_unique<Ostrel::CustomerPool>();
        customers->name = "Customers";
        customers->SetTemplate(Engine::Assets::Load<Engine::Prefab>("prefabs/Customer/Customer"));
        StartMoneyManager();
    }
    void TearDown() override {
        // The base teardown runs first and the pool goes last, so the pool is still there while
        // the base fixture cleans up.
        StationsFixture::TearDown();
        customers.reset();
    }

    // A counter at the origin whose volume spans 4 units, its line starting at (0, 0, -2).
    Counter* MakeCounter() {
        Engine::GameObject* go = CreateObject("Counter");
        // Inactive until the line, seat and volume are all set, so that activation finds a fully
        // wired counter rather than null fields.
        go->SetActive(false);
        auto* front = Engine::GameObject::Create("Front", go->transform());
        front->transform()->SetPosition({0, 0, -2});
        auto* line = go->AddComponent<Ostrel::CounterCustomerQueue>();
        auto* c = go->AddComponent<Counter>();
        auto* volume = go->AddComponent<Engine::BoxCollider>();
        // A trigger reports who enters and leaves instead of pushing them out, which is how
        // workers can stand inside the counter.
        volume->SetIsTrigger(true);
        // With 4 units of width, workers at x = -1 and x = 1 are both inside, while the position
        // (10, 0, 10) used for leaving is far outside.
        volume->SetSize({4, 2, 2});
        // The line has a single place, and the line and counter refer to each other, so both
        // directions must be set.
        line->QueuePositions = {front->transform()};
        line->counter = c;
        c->customerQueue = line;
        c->cashierSeatTransform = go->transform();
        go->SetActive(true);
        return c;
    }
    // A customer walked to the front of the counter's line.
    Customer* CustomerAtFront(Counter* c) {
        // Spawned at z = -5 with the front of the line at z = -2, so there are 3 units to walk.
        Customer* customer = customers->SpawnCustomer({0, 0, -5}, Engine::Quaternion::Identity(), false);
        c->GetCounterCustomerQueue()->AddCustomerToQueue(customer, false);
        // Stops as soon as the customer is within half a unit of its goal. The limit of 600 frames
        // keeps a customer who never arrives from hanging the test; the customer is returned in
        // that case too, so a test that depends on the arrival checks the distance itself.
        for (int i = 0; i < 600 && DistanceToDestination(customer) >= 0.5f; ++i)
            Frame();
        return customer;
    }
    // Measures against the agent's own destination rather than a known place in the line, so it
    // needs no knowledge of where the queue sent the customer.
    static float DistanceToDestination(Customer* customer) {
        return Vector3::Distance(customer->transform()->position(),
                                 customer->CustomerMovement()->agent()->destination());
    }
    template <class T>
    T* Worker(const std::string& workerName, Vector3 at, const std::string& tag = "Untagged") {
        Engine::GameObject* go = CreateObject(workerName, at);
        go->tag = tag;
        // The collider is what the counter's volume detects; without it a worker could be moved in
        // and out unnoticed.
        go->AddComponent<Engine::SphereCollider>()->SetRadius(0.3f);
        return go->AddComponent<T>();
    }
    // Lies about 6.3 units from the front of the line at (0, 0, -2), so a customer who has just
    // checked out is still on the way when its state is read.
    StandInTarget* MakeTarget() { return CreateObject("PC Setup", {6, 0, 0})->AddComponent<StandInTarget>(); }

    std::unique_ptr<Ostrel::CustomerPool> customers;

    // What the CounterManagerTest cases start from.
    void StartCounterManager() {
        cashier2 = MakeZone("Cashier 2");
        cashier3 = MakeZone("Cashier 3");
        for (int level = 1; level <= 3; ++level) {
            auto prefab = std::make_unique<Engine::Prefab>();
            prefab->address = "prefabs/Counter/Level" + std::to_string(level);
            // The counter sits on a child of the template's root, so tests look for it among the
            // children of the spawned object.
            const std::string counterObject = R"({"name": "Counter", "components": [{"type": "Counter"}]})";
            std::string children = counterObject;
            if (level == 3) children += ", " + counterObject; // the third level serves two lines
            prefab->root =
                Engine::ContentDocument::Parse(R"({"name": "Counter Level )" + std::to_string(level) +
                                               R"(", "children": [)" + children + "]}");
            // The vector owns the templates while the manager holds raw pointers to them. Growing
            // the vector moves only the owning pointers, so the prefabs themselves keep their
            // addresses.
            templates.push_back(std::move(prefab));
        }
        Engine::GameObject* stackObject = CreateObject("Counter Money Stack");
        stack = stackObject->AddComponent<Ostrel::CounterMoneyStack>();
        customerManager = CreateObject("Customer Manager")->AddComponent<Ostrel::CustomerManager>();
        Engine::GameObject* go = CreateObject("Counter Manager");
        // Activation is what spawns the level 1 counter, so it has to wait until the templates,
        // zones and spawn point are assigned.
        go->SetActive(false);
        manager = go->AddComponent<Ostrel::CounterManager>();
        manager->counterMoneyStack = stack;
        manager->cashier2 = cashier2;
        manager->cashier3 = cashier3;
        manager->counterLevel1Template = templates[0].get();
        manager->counterLevel2Template = templates[1].get();
        manager->counterLevel3Template = templates[2].get();
        manager->spawnpoint = CreateObject("Counter Spawnpoint", {0, 0, -8})->transform();
        go->SetActive(true);
    }
    // Gives the zone one condition, player level 99, which these tests never bring about. The zone
    // therefore stays locked until a test changes its state by hand.
    Ostrel::Zone* MakeZone(const std::string& zoneName) {
        auto* zone = CreateObject(zoneName)->AddComponent<Ostrel::PaidUnlockableZone>();
        zone->ZoneUnlockConditions.resize(1);
        zone->ZoneUnlockConditions[0].Type =
            Ostrel::PaymentHandlerCondition::ConditionTypes::IsPlayerLevelEquals;
        zone->ZoneUnlockConditions[0].TargetObjectRequiredLevel = 99;
        return zone;
    }
    // Tells the spawned level by name, since each template root is called "Counter Level" plus its
    // number; gives an empty string when no counter is spawned.
    std::string SpawnedName() const {
        Engine::GameObject* go = manager->spawnedCounter.Get();
        return go ? go->name : "";
    }

    Ostrel::Zone* cashier2 = nullptr;
    Ostrel::Zone* cashier3 = nullptr;
    // Must outlive the manager's use of the templates; as a member it lasts until after TearDown.
    std::vector<std::unique_ptr<Engine::Prefab>> templates;
    Ostrel::CounterMoneyStack* stack = nullptr;
    Ostrel::CustomerManager* customerManager = nullptr;
    Ostrel::CounterManager* manager = nullptr;
};

TEST_F(CounterTest, ACheckoutTakesOneAndAHalfSecondsWithACashierAndAReservation) {
    Counter* c = MakeCounter();
    Customer* customer = CustomerAtFront(c);
    ASSERT_LT(DistanceToDestination(customer), 1.0f);
    StandInTarget* target = MakeTarget();
    // Collects the customers instead of counting them, so one comparison proves both that the
    // event fired once and for whom.
    std::vector<Customer*> completed;
    c->OnCustomerCheckoutCompleted.Subscribe([&](Customer* who) { completed.push_back(who); });

    c->SetCustomerTarget(target);
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(c->checkoutTimer, 0) << "no cashier, no checkout";
    // The worker appears inside the volume, but the counter learns of it through physics, hence
    // the frame before the cashier is checked.
    Worker<StandInCashier>("Cashier", {0, 0, 0});
    Frame();
    ASSERT_NE(c->CurrentCashier(), nullptr);
    // Stops just short of 1.5 seconds; the further 0.1 brings the total to at least 1.55 and past
    // the limit.
    RunSeconds(1.45);
    EXPECT_TRUE(completed.empty());
    RunSeconds(0.1);
    ASSERT_EQ(completed, std::vector<Customer*>{customer});
    EXPECT_EQ(customer->CustomerTarget.Get(), target);
    EXPECT_EQ(customer->CustomerState, Customer::CustomerStates::MovingToTarget);
    // Completion clears the counter's side of the reservation but keeps the target's, because the
    // customer is now walking there.
    EXPECT_EQ(target->AssignedCustomer(), customer);
    EXPECT_EQ(c->CustomerTarget(), nullptr);
    EXPECT_FLOAT_EQ(c->checkoutTimer, 0);
}

TEST_F(CounterTest, ACashierSteppingOutStartsTheCheckoutOver) {
    Counter* c = MakeCounter();
    CustomerAtFront(c);
    c->SetCustomerTarget(MakeTarget());
    auto* cashier = Worker<StandInCashier>("Cashier", {0, 0, 0});
    int completed = 0;
    c->OnCustomerCheckoutCompleted.Subscribe([&](Customer*) { ++completed; });
    RunSeconds(1.0);
    cashier->transform()->SetPosition({10, 0, 10});
    // Moving the transform does not tell the counter by itself; the frames let physics notice the
    // exit.
    Frames(2);
    EXPECT_EQ(c->CurrentCashier(), nullptr);
    EXPECT_FLOAT_EQ(c->checkoutTimer, 0);
    cashier->transform()->SetPosition({0, 0, 0});
    // 1.4 seconds alone is under the 1.5 needed, whereas a kept first second would make 2.4 and
    // complete the checkout here. The next 0.2 brings it to 1.6.
    RunSeconds(1.4);
    EXPECT_EQ(completed, 0) << "the timer restarted from 0";
    RunSeconds(0.2);
    EXPECT_EQ(completed, 1);
}

TEST_F(CounterTest, ThePlayerLeavingResetsTheProgressEvenWithAnEmployeeAtTheCounter) {
    Counter* c = MakeCounter();
    CustomerAtFront(c);
    c->SetCustomerTarget(MakeTarget());
    Worker<StandInCashier>("Cashier Employee", {0, 0, 0});
    Engine::GameObject* walker = CreateObject("Player", {1, 0, 0});
    // The tag alone marks this object as the player. It has no cashier component, so the reset
    // below cannot come from a cashier leaving.
    walker->tag = "Player";
    walker->AddComponent<Engine::SphereCollider>()->SetRadius(0.3f);
    RunSeconds(1.0);
    const float before = c->checkoutTimer;
    EXPECT_GT(before, 0.9f);
    walker->transform()->SetPosition({10, 0, 10});
    Frames(2);
    // The timer is not compared with 0 because the employee is still at the counter and it starts
    // counting again within the two frames. From about 1.0 it has to fall below about 0.5.
    EXPECT_LT(c->checkoutTimer, before - 0.5f);
    EXPECT_NE(c->CurrentCashier(), nullptr);
}

TEST_F(CounterTest, ASecondCashierDoesNotReplaceTheFirstButIsAskedToSit) {
    Counter* c = MakeCounter();
    auto* first = Worker<StandInCashier>("First Cashier", {-1, 0, 0});
    // Lets the first worker be registered before the second exists; otherwise which of them is
    // current would depend on the order physics reports them.
    Frame();
    auto* second = Worker<StandInCashier>("Second Cashier", {1, 0, 0});
    const int firstSits = first->sits;
    RunSeconds(0.2);
    // The cast gives both sides the same interface pointer type, as the worker class has two
    // bases.
    EXPECT_EQ(c->CurrentCashier(), static_cast<ICashier*>(first));
    // Nine requests in 0.2 seconds is one about every 0.022 seconds, so the request repeats for as
    // long as the worker stays inside and is not tied to entering.
    EXPECT_GE(second->sits, 9) << "once per physics step";
    EXPECT_GT(first->sits, firstSits);
    first->transform()->SetPosition({10, 0, 10});
    Frames(2);
    EXPECT_EQ(c->CurrentCashier(), nullptr) << "the other stays unassigned until it enters again";
}

TEST_F(CounterTest, ACounterSwitchedOffReleasesItsReservation) {
    Counter* c = MakeCounter();
    Customer* customer = CustomerAtFront(c);
    StandInTarget* target = MakeTarget();
    c->SetCustomerTarget(target);
    target->SetAssignedCustomer(customer); // as the customer manager reserves it
    // No frame runs between this call and the checks, so the release has to happen during the
    // switch-off itself.
    c->gameObject()->SetActive(false);
    EXPECT_EQ(target->AssignedCustomer(), nullptr);
    EXPECT_TRUE(target->IsTargetAvailable());
    EXPECT_EQ(c->CustomerTarget(), nullptr);
}

TEST_F(CounterTest, ACheckoutPaysTheTargetsRevenueOnTheCounterStack) {
    Counter* c = MakeCounter();
    Engine::GameObject* stackObject = CreateObject("Counter Money Stack", {3, 0, 0});
    stackObject->SetActive(false);
    auto* stack = stackObject->AddComponent<Ostrel::CounterMoneyStack>();
    // Four slots are enough for the three pieces of money expected below.
    for (int i = 0; i < 4; ++i)
        stack->moneyStackPositions.emplace_back(Engine::GameObject::Create("Slot", stackObject->transform())
                                                    ->AddComponent<Ostrel::MoneyStackPosition>());
    stackObject->SetActive(true);
    // Connects the stack to the counter before the checkout, so that the completed sale reaches
    // it.
    stack->AddCounter(c);
    CustomerAtFront(c);
    StandInTarget* target = MakeTarget();
    target->revenue = 25;
    c->SetCustomerTarget(target);
    // Assigned directly, so the checkout does not wait for physics to notice the worker; 1.6
    // seconds then covers the 1.5 needed.
    c->AssignCashier(Worker<StandInCashier>("Cashier", {0, 0, 0}));
    RunSeconds(1.6);
    // The revenue of 25 is laid out as pieces of at most 10: 10, 10 and the remaining 5.
    EXPECT_EQ(SavedValues(), (std::vector<int>{10, 10, 5}));
    EXPECT_TRUE(c->GetCounterCustomerQueue()->CustomersInQueue.empty()) << "the line let the customer go";
}

// The counter manager: one counter object, level 1, 2 or 3 by the cashier zones.
using CounterManagerTest = CounterTest;

TEST_F(CounterManagerTest, TheCounterFollowsTheCashierZonesAndRewiresTheStack) {
    StartCounterManager();
    // Checked before any frame has run: the first counter is spawned during activation, while its
    // joining the stack is checked after two frames.
    EXPECT_EQ(manager->currentCounterLevel, 1);
    EXPECT_EQ(SpawnedName(), "Counter Level 1");
    Frames(2);
    ASSERT_EQ(stack->counters.size(), 1u);
    EXPECT_EQ(customerManager->Counters().size(), 1u);

    cashier3->ChangeState("Unlocked"); // level 2 is skipped
    Frames(2);
    EXPECT_EQ(manager->currentCounterLevel, 3);
    EXPECT_EQ(SpawnedName(), "Counter Level 3");
    // Two rather than three: the level 3 template brings two counters and the level 1 counter has
    // been dropped from the stack.
    EXPECT_EQ(stack->counters.size(), 2u);
    EXPECT_EQ(customerManager->Counters().size(), 2u) << "the old counter left, both new ones joined";

    cashier2->ChangeState("Unlocked");
    Frames(2);
    EXPECT_EQ(manager->currentCounterLevel, 3) << "levels only rise";
}

TEST_F(CounterManagerTest, AReplacedCounterReleasesItsReservation) {
    StartCounterManager();
    Frames(2);
    auto* first = manager->spawnedCounter->GetComponentInChildren<Counter>();
    StandInTarget* target = MakeTarget();
    // This customer never joins a line; it serves only to fill the target's reservation.
    Customer* customer = customers->SpawnCustomer({0, 0, -12}, Engine::Quaternion::Identity(), false);
    first->SetCustomerTarget(target);
    target->SetAssignedCustomer(customer);
    // The replacement takes the old counter away, so from here on the test reads the target and no
    // longer touches first.
    cashier2->ChangeState("Unlocked");
    Frames(2);
    EXPECT_EQ(SpawnedName(), "Counter Level 2");
    EXPECT_EQ(target->AssignedCustomer(), nullptr);
}

} // namespace
} // namespace StationsTests
