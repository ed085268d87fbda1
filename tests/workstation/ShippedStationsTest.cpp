// The shipped station, counter, money stack and payment point content, put together as the default café
// uses them: customers from the entry are checked out at the level-1 counter and play at a PC setup, with
// the exact money of each visit and the station's dirt.
#include "money/StationsFixture.h"

#include "Counter/Counter.h"
#include "Counter/CounterManager.h"
#include "Customer/Customer.h"
#include "Customer/CustomerMovement.h"
#include "CustomerManager/CustomerManager.h"
#include "CustomerManager/CustomerTargetingSettings.h"
#include "CustomerQueue/CounterCustomerQueue.h"
#include "Money/CounterMoneyStack.h"
#include "ObjectPooling/CustomerPool.h"
#include "PaymentHandler/UpgradeRoomPaymentHandler.h"
#include "PaymentHandler/ZonePaymentHandler.h"
#include "Room/IStyleSelectionQueue.h"
#include "Room/Room.h"
#include "Room/RoomStyle.h"
#include "WorkPlaces/ICashier.h"
#include "Workstation/ConsoleSet.h"
#include "Workstation/PCSetup.h"
#include "Workstation/VRSet.h"
#include "Workstation/WorkstationLevel.h"
#include "Zone/PaidUnlockableZone.h"

#include "engine/content/Instantiate.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/SphereCollider.h"

namespace StationsTests {
namespace {

using Engine::Vector3;
using Ostrel::Customer;
using Ostrel::Workstation::PCSetup;

// Has only what a counter asks of a cashier. Taking the seat does nothing, so the object stays
// where the test puts it.
class SeatedCashier : public Engine::Component, public ICashier {
public:
    int WorkerID() const override { return 0; }
    Engine::GameObject* WorkerObject() const override { return gameObject(); }
    void HandleCashierSit(Vector3) override {}
};

// The style panel as rooms see it: a room with three options or more waits in its queue for the choice.
class StylePanel : public Engine::Component, public Ostrel::IStyleSelectionQueue {
public:
    // Accepts the room and never answers, so no style choice is made while a test runs.
    void RegisterStylizeableToQueue(Ostrel::IStylizeable*) override {}
};

// Sets up the world for shipped content: a floor to walk on, the customer pool and manager, a zone
// and a room with its styles. Counters and stations are left to the tests, which place them in the
// order they need.
class ShippedStationsTest : public StationsFixture {
protected:
    void BuildWorld() override {
        StationsFixture::BuildWorld();
        CreateObject("Floor")->AddComponent<Engine::NavMeshSurface>()->size = {60, 60};
        StartMoneyManager();
        customers = std::make_unique<Ostrel::CustomerPool>();
        customers->name = "Customers";
        customers->SetTemplate(Engine::Assets::Load<Engine::Prefab>("prefabs/Customer/Customer"));
        Engine::GameObject* entry = CreateObject("Customer Manager", {0, 0, -14});
        // Switched off while the component is added and its fields are filled, so that it starts
        // with its pool and settings in place. The room below and the counter manager in
        // PlaceCounter are built the same way.
        entry->SetActive(false);
        customerManager = entry->AddComponent<Ostrel::CustomerManager>();
        customerManager->customerPool = customers.get();
        customerManager->customerTargetingSettings = Engine::Assets::Load<CustomerTargetingSettings>(
            "records/customermanager/CustomerTargetingSettings");
        entry->SetActive(true);
        // Set before the room becomes active, since the room gets six styles and with three or
        // more it looks for this queue.
        Ostrel::IStyleSelectionQueue::SetInstance(CreateObject("Style Panel")->AddComponent<StylePanel>());
        zone = CreateObject("Entrance Zone")->AddComponent<Ostrel::PaidUnlockableZone>();
        Engine::GameObject* roomObject = CreateObject("PC Room", {-10, 0, -5});
        roomObject->SetActive(false);
        room = roomObject->AddComponent<Ostrel::RoomSystem::Room>();
        // The zone is created first because the room is bound to it here. Unlocking that zone is
        // what later opens the room to customers.
        room->dependentZone = zone;
        for (const char* s : {"Classic", "Neon", "Retro", "ProClassic", "ProNeon", "Esports"})
            room->roomStyles.emplace_back(
                Engine::Assets::Load<Ostrel::Styles::RoomStyle>(std::string("records/styles/pc-room/") + s));
        roomObject->SetActive(true);
    }
    // The pool goes last. The customer manager holds a plain pointer to it, so the world has to be
    // taken down first.
    void TearDown() override {
        StationsFixture::TearDown();
        customers.reset();
    }
    // Loads a prefab, puts an unparented copy in the world and returns the wanted component from
    // the new object itself. The result is null if the object has no such component, which some
    // tests use as their check.
    template <class T> T* Place(const std::string& address, Vector3 position) {
        Engine::GameObject* go = Engine::Instantiate(*Engine::Assets::Load<Engine::Prefab>(address), position,
                                                     Engine::Quaternion::Identity(), nullptr);
        return go->GetComponent<T>();
    }
    // Places the money stack first, because the manager is given a pointer to it before it is
    // switched on. Only the template of level 1 is set, which is enough for the single counter
    // used here. Returns the stack so that a test can look at what was paid.
    Ostrel::CounterMoneyStack* PlaceCounter() {
        auto* stack = Place<Ostrel::CounterMoneyStack>("prefabs/Money/CounterMoneyStack", {2, 0, -8});
        Engine::GameObject* go = CreateObject("Counter Manager");
        go->SetActive(false);
        auto* manager = go->AddComponent<Ostrel::CounterManager>();
        manager->counterMoneyStack = stack;
        manager->counterLevel1Template =
            Engine::Assets::Load<Engine::Prefab>("prefabs/Counter/CounterLevel1");
        manager->spawnpoint = CreateObject("Counter Spawnpoint", {0, 0, -8})->transform();
        go->SetActive(true);
        return stack;
    }

    // The fixture owns the pool. The plain pointers below belong to objects in the world and are
    // not to be deleted here.
    std::unique_ptr<Ostrel::CustomerPool> customers;
    Ostrel::CustomerManager* customerManager = nullptr;
    Ostrel::Zone* zone = nullptr;
    Ostrel::RoomSystem::Room* room = nullptr;
};

TEST_F(ShippedStationsTest, TwoVisitsPayTheirBillsAndTipsAndLeaveThePCSetupDirty) {
    auto* stack = PlaceCounter();
    PCSetup* pc = Place<PCSetup>("prefabs/Workstation/PCSetup", {-10, 0, -4});
    // The room is set before the zone is unlocked and before a frame runs, so the station already
    // knows its room when it opens.
    pc->DependentRoom = room;
    zone->ChangeState("Unlocked");
    Engine::GameObject* cashier = CreateObject("Cashier", {0, 0, -6.7f});
    cashier->AddComponent<Engine::SphereCollider>()->SetRadius(0.3f);
    cashier->AddComponent<SeatedCashier>();
    std::vector<float> cleanliness;
    // Adds to the callbacks already there. Assigning the handler alone would drop the earlier
    // ones.
    pc->SetOnCleanlinessChanged(pc->OnCleanlinessChanged() +
                                Ostrel::Callback<float>::Handler([&](float c) { cleanliness.push_back(c); }));
    // Filled as customers leave, which is also what ends the loop below. The pointers are only
    // compared, since a customer may be back in the pool by then.
    std::vector<Customer*> served;
    pc->OnCustomerLeavesWorkstation +=
        Ostrel::Callback<Customer*>::Handler([&](Customer* c) { served.push_back(c); });

    // Stops at the second departure or after 3600 frames, so a visitor who gets stuck fails the
    // next check instead of hanging the run.
    for (int i = 0; i < 60 * 60 && served.size() < 2; ++i)
        Frame();
    ASSERT_EQ(served.size(), 2u);
    // The loop can end in the very frame of the second departure, so two more frames let the rest
    // of that visit finish before money and dirt are counted.
    Frames(2);
    EXPECT_NE(served[0], served[1]);
    EXPECT_EQ(stack->counters.size(), 1u);
    // Each use takes half, so a full station goes from 1 to 0.5 and then to 0, where it takes no
    // more customers.
    EXPECT_EQ(cleanliness, (std::vector<float>{0.5f, 0.0f}));
    EXPECT_FALSE(pc->IsTargetAvailable()) << "empty after two uses";

    // One bill of 10 per checkout on the counter's stack, one tip of 1 to 4 per use.
    std::vector<int> stacked, tips;
    // A bill on the counter's stack has a parent and a tip does not, and that alone decides which
    // list its value goes to. Two visits give two values in both lists.
    for (const auto& bill : moneyManager->spawnedMoneyList)
        (bill->transform()->parent() ? stacked : tips).push_back(bill->Value);
    EXPECT_EQ(stacked, (std::vector<int>{10, 10}));
    ASSERT_EQ(tips.size(), 2u);
    for (int tip : tips) {
        EXPECT_GE(tip, 1);
        EXPECT_LE(tip, 4);
    }
}

TEST_F(ShippedStationsTest, EveryShippedStationLevelLoadsWithItsSeatAndNumbers) {
    // Here the room is opened before the stations exist, so they are placed into a room that is
    // already unlocked.
    zone->ChangeState("Unlocked");
    Frames(5);
    struct Case {
        std::string prefab;
        Ostrel::CustomerTargetType kind;
        int levels;
    };
    float x = -14;
    for (const Case& c : {Case{"prefabs/Workstation/PCSetup", Ostrel::CustomerTargetType::PCDesk, 3},
                          Case{"prefabs/Workstation/ConsoleSet", Ostrel::CustomerTargetType::ConsoleSet, 2},
                          Case{"prefabs/Workstation/VRSet", Ostrel::CustomerTargetType::VR, 2}}) {
        // x grows before it is used, so the three stations stand at -12, -10 and -8.
        auto* station = Place<Ostrel::Workstation::WorkstationBase>(c.prefab, {x += 2, 0, -2});
        station->DependentRoom = room;
        EXPECT_EQ(station->CustomerTargetType(), c.kind);
        // Stops the test on a wrong count, because the loop below asks for levels by index up to
        // the expected number.
        ASSERT_EQ(static_cast<int>(station->workstationLevelAssetReferences.size()), c.levels) << c.prefab;
        for (int level = 0; level < c.levels; ++level) {
            // Asks for the level directly, without a room upgrade, so levels above the first are
            // covered too. The call is not waited for, and the frames after it give the load time
            // to finish.
            station->InstantiateWorkstationLevelAsync(level).Forget();
            Frames(3);
            // Must stop the test on null, since the lines below read through this object.
            ASSERT_NE(station->workstationLevelObject.Get(), nullptr) << c.prefab << " level " << level;
            EXPECT_NE(station->customerSeatTransform.Get(), nullptr);
            EXPECT_NE(station->workstationLevelObject->WorkstationConfig.Get(), nullptr);
            EXPECT_GE(station->workstationLevelObject->workstationStyles.size(), 1u);
            EXPECT_GT(station->TargetRevenue(), 0);
        }
    }
    // Checked once at the end. The log keeps its lines, so a missing part in one of the earlier
    // stations or levels is counted as well.
    EXPECT_EQ(CountLines("not found."), 0) << "every style names parts the level object has";
}

TEST_F(ShippedStationsTest, TheShippedCountersAndPaymentPointsLoad) {
    for (int level = 1; level <= 3; ++level) {
        // The three counters hang under spawn points at z 10, 20 and 30, so they do not stand
        // inside one another.
        Engine::GameObject* go = Engine::Instantiate(
            *Engine::Assets::Load<Engine::Prefab>("prefabs/Counter/CounterLevel" + std::to_string(level)),
            CreateObject("Spawnpoint " + std::to_string(level), {0, 0, 10.0f * level})->transform());
        std::vector<Ostrel::Counter*> counters;
        // The true includes inactive children. A level has as many counters as its number, so
        // level 3 must give three, whether or not they are switched on.
        go->GetComponentsInChildren<Ostrel::Counter>(counters, true);
        ASSERT_EQ(static_cast<int>(counters.size()), level);
        for (auto* counter : counters) {
            EXPECT_NE(counter->GetCounterCustomerQueue(), nullptr);
            EXPECT_NE(counter->cashierSeatTransform.Get(), nullptr);
        }
    }
    EXPECT_EQ(
        Place<Ostrel::CounterMoneyStack>("prefabs/Money/CounterMoneyStack", {})->moneyStackPositions.size(),
        24u);
    // Not null means that the prefab loaded and that its handler sits where Place looks for it.
    EXPECT_NE(Place<Ostrel::ZonePaymentHandler>("prefabs/PaymentHandler/ZonePaymentPoint", {5, 0, 5}),
              nullptr);
    EXPECT_NE(Place<Ostrel::UpgradeRoomPaymentHandler>("prefabs/PaymentHandler/UpgradeRoomPoint", {-5, 0, 5}),
              nullptr);
    // Looks through the log of all the counters above, which a check of a single counter's queue
    // would not cover.
    EXPECT_EQ(CountLines("CustomerQueue is not assigned"), 0);
}

} // namespace
} // namespace StationsTests
