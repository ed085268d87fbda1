/*
 * Walks a CarrierEmployee through its stock round against fake machines: fetch a box at the
 * pick-up point, bring it to the first queued machine, or take it to the trash when no machine
 * needs it. The tests play the world around the carrier. They hand over boxes, set stock values
 * and raise machine events by hand, then read the state, target, walking destination and Carry
 * flag. Hire() has to run before anything touches carrier, which is null until then.
 */
#include "employee/EmployeeFixture.h"
#include "employee/WorkPlaceFakes.h"

#include "Employee/CarrierEmployee.h"
#include "WorkPlaces/CollectableObject.h"
#include "Zone/Zone.h"

namespace EmployeeTests {
namespace {

using Ostrel::CarrierEmployee;
using Ostrel::CollectableObject;
using Ostrel::CollectableObjectType;
using State = Ostrel::CarrierEmployee::CarrierState;
using Ostrel::EmployeeAnimationKeys::Carry;

class CarrierTest : public EmployeeFixture {
protected:
    // Capacities {1, 2} mean one box at the first level and two after one upgrade. Both points go
    // into the registry before a carrier exists, and the destination checks rely on them: (-6, 0,
    // 0) to fetch, (0, 0, -6) to throw away.
    void SetUp() override {
        EmployeeFixture::SetUp();
        config = std::make_unique<Ostrel::CarrierConfig>();
        config->moveSpeedPerLevel = {4};
        config->carryCapacityPerLevel = {1, 2};
        zone = CreateObject("Carrier Zone")->AddComponent<Ostrel::Zone>();
        carriers->StockPickUpPoint = CreateObject("Stock Pick-up", {-6, 0, 0})->transform();
        carriers->TrashPoint = CreateObject("Trash Point", {0, 0, -6})->transform();
        Frame();
    }
    FakeStockMachine* Machine(const std::string& name, Engine::Vector3 at, int stock, int id = 0) {
        auto* m = CreateObject(name, at)->AddComponent<FakeStockMachine>();
        m->id = id;
        m->stock = stock;
        // Registered last, with id and stock already set, because a carrier at work judges the
        // machine during this call: one with stock 0 is queued without waiting for a frame.
        carriers->AddTarget(m);
        return m;
    }
    void Hire() {
        carrier = MakeEmployee<CarrierEmployee>("Carrier", {0, 0, 2}, config.get(),
                                                [this](CarrierEmployee& c) { c.DependentZone = zone; });
        zone->ChangeState("Unlocked");
        // ASSERT_TRUE leaves only this helper, so after a failure here the calling test body still
        // runs on.
        ASSERT_TRUE(RunUntil([&] { return carrier->IsReady(); }, 1.0));
    }
    CollectableObject* Box(CollectableObjectType type = CollectableObjectType::VendingMachineBox) {
        auto* box = CreateObject("Box", {-6, 0.5f, 0})->AddComponent<CollectableObject>();
        box->ObjectType = type;
        return box;
    }
    // The machine's refill as it happens in its volume: asked first, then told.
    bool Restock(FakeStockMachine* m) {
        // Makes the helper fit for polling with RunUntil: it returns false and changes nothing on
        // the machine until the carrier can deliver, then refills once, and the true result ends
        // the loop.
        if (!carrier->IsAvailableToDeliverStock()) return false;
        // The stock rises before the carrier is told, so the machine no longer counts as empty if
        // the carrier looks at it again during the call.
        m->stock = 5;
        carrier->HandleRestockingCompleted(m);
        return true;
    }
    Engine::Vector3 Destination() const { return AgentOf(carrier)->destination(); }
    // Height counts too: a destination off by 0.3 or more in y alone is not near.
    static bool Near(Engine::Vector3 a, Engine::Vector3 b) { return Engine::Vector3::Distance(a, b) < 0.3f; }

    std::unique_ptr<Ostrel::CarrierConfig> config;
    Ostrel::Zone* zone = nullptr;
    CarrierEmployee* carrier = nullptr;
};

// Of the three machines present at hire, one has stock left and one has id 4, so a single target
// remains. The fourth arrives while the carrier is at work and is queued by the registry update
// itself, with no frame in between.
TEST_F(CarrierTest, StartAndRegistryUpdatesQueueEveryEmptyMachineOfItsId) {
    FakeStockMachine* empty = Machine("Vending 1", {6, 0, 0}, 0);
    Machine("Vending 2", {8, 0, 0}, 3);
    Machine("Other id", {9, 0, 0}, 0, 4);
    Hire();
    ASSERT_EQ(carrier->Targets().size(), 1u);
    EXPECT_EQ(carrier->CurrentTarget(), empty);
    Machine("Vending 3", {6, 0, 4}, 0);
    EXPECT_EQ(carrier->Targets().size(), 2u);
}

TEST_F(CarrierTest, ItFetchesABoxThenCarriesItToTheMachineWhichRefillsOnce) {
    FakeStockMachine* m = Machine("Vending", {6, 0, 0}, 0);
    Hire();
    EXPECT_EQ(carrier->State(), State::GoingToPickup);
    EXPECT_TRUE(Near(Destination(), {-6, 0, 0}));
    EXPECT_FALSE(carrier->IsAvailableToDeliverStock()); // no box: fault of the old carrier

    ASSERT_TRUE(RunUntil(
        [&] { return carrier->IsAvailableToCollectObject(3) && MoveSpeedOf(carrier) <= 0.1f; }, 5.0));
    carrier->PickUpCollectableObject(Box());
    EXPECT_TRUE(AnimatorOf(carrier)->GetBool(Carry));
    EXPECT_FALSE(carrier->IsAvailableToCollectObject(3)); // capacity 1
    Frame();
    EXPECT_EQ(carrier->State(), State::GoingToDrop);
    EXPECT_FALSE(carrier->IsAvailableToDeliverStock()); // not at its machine yet

    // From the pick-up point to the machine is 12 units, about three seconds at speed 4, so the
    // limit of 8 leaves ample slack.
    ASSERT_TRUE(RunUntil([&] { return Restock(m); }, 8.0));
    Frame(); // the used box is destroyed at the end of the frame
    EXPECT_TRUE(carrier->CollectedObjects().empty());
    EXPECT_FALSE(AnimatorOf(carrier)->GetBool(Carry));
    EXPECT_TRUE(carrier->Targets().empty());
    EXPECT_TRUE(Near(Destination(), carrier->WaitPosition()));
}

// The machine stands one unit from the pick-up point, so two seconds are plenty to reach it. The
// refusal at the end therefore comes from the kind of item and not from the distance.
TEST_F(CarrierTest, AnotherKindOfItemIsNoStock) {
    Machine("Vending", {-5, 0, 0}, 0);
    Hire();
    ASSERT_TRUE(RunUntil(
        [&] {
            // The speed is also low before the walk has begun, so the state and the remaining
            // distance must confirm the arrival.
            return MoveSpeedOf(carrier) <= 0.1f && carrier->State() == State::GoingToPickup &&
                   AgentOf(carrier)->remainingDistance() < 0.5f;
        },
        5.0));
    carrier->PickUpCollectableObject(Box(CollectableObjectType::Coffee));
    RunSeconds(2.0);
    EXPECT_FALSE(carrier->IsAvailableToDeliverStock());
}

TEST_F(CarrierTest, ThePlayerRestockingFirstSendsTheBoxToTheTrashThenHome) {
    FakeStockMachine* m = Machine("Vending", {6, 0, 0}, 0);
    Hire();
    carrier->PickUpCollectableObject(Box());
    Frame();
    ASSERT_EQ(carrier->State(), State::GoingToDrop);
    m->stock = 5;
    // The reaction is checked with no frame in between: the carrier gives up its target and turns
    // to the trash inside the event call.
    m->stockDelivered.Invoke(m, true);
    EXPECT_EQ(carrier->State(), State::GoingToTrash);
    EXPECT_TRUE(Near(Destination(), {0, 0, -6}));
    EXPECT_EQ(carrier->CurrentTarget(), nullptr);

    // The bin takes the box once the carrier stands in it.
    ASSERT_TRUE(RunUntil(
        [&] { return carrier->IsAvailableToDropObject() && AgentOf(carrier)->remainingDistance() < 0.5f; },
        5.0));
    carrier->DropCollectableObject();
    Frame();
    EXPECT_FALSE(AnimatorOf(carrier)->GetBool(Carry));
    EXPECT_EQ(carrier->State(), State::Waiting);
    EXPECT_TRUE(Near(Destination(), carrier->WaitPosition()));
}

// No machine is registered, so the boxes have no taker and the trash is the only place to go. The
// third box is refused although the caller allows 5, since the carrier's own capacity of 2 is used
// up.
TEST_F(CarrierTest, TwoBoxesAtTheBinLeaveOneByOneAndCarryGoesOffWithTheLast) {
    Hire();
    carrier->UpgradeEmployee(); // capacity 2, no camera: unlocked at once
    EXPECT_EQ(carrier->CarryCapacity(), 2);
    carrier->PickUpCollectableObject(Box());
    carrier->PickUpCollectableObject(Box());
    EXPECT_FALSE(carrier->IsAvailableToCollectObject(5));
    Frame();
    EXPECT_EQ(carrier->State(), State::GoingToTrash);
    carrier->DropCollectableObject();
    Frame();
    EXPECT_EQ(carrier->CollectedObjects().size(), 1u);
    EXPECT_TRUE(AnimatorOf(carrier)->GetBool(Carry));
    carrier->DropCollectableObject();
    Frame();
    EXPECT_FALSE(AnimatorOf(carrier)->GetBool(Carry));
    EXPECT_EQ(carrier->State(), State::Waiting);
}

// Both start with stock 2, so hiring queues neither. B is registered second but runs out first,
// and both are equally far from the start at (0, 0, 2), so only the order of the events can put B
// in front.
TEST_F(CarrierTest, MachinesThatRunOutTogetherAreServedInTheOrderTheyRanOut) {
    FakeStockMachine* a = Machine("Vending A", {6, 0, 0}, 2);
    FakeStockMachine* b = Machine("Vending B", {6, 0, 4}, 2);
    Hire();
    b->stock = 0;
    b->outOfStock.Invoke(b);
    a->stock = 0;
    a->outOfStock.Invoke(a);
    ASSERT_EQ(carrier->Targets().size(), 2u);
    EXPECT_EQ(carrier->Targets()[0].Get(), b);
    EXPECT_EQ(carrier->CurrentTarget(), b);
}

TEST_F(CarrierTest, AMachineDestroyedOnTheWaySendsTheCarrierOnWithinAFrame) {
    FakeStockMachine* m = Machine("Vending", {6, 0, 0}, 0);
    FakeStockMachine* next = Machine("Vending 2", {-2, 0, 5}, 0);
    Hire();
    carrier->PickUpCollectableObject(Box());
    Frame();
    ASSERT_EQ(carrier->CurrentTarget(), m);
    Engine::Object::Destroy(m->gameObject());
    // The object goes at the end of the first frame; in the second the carrier finds its target
    // gone. It keeps the box, so it heads straight for the next machine without another fetch.
    Frames(2);
    EXPECT_EQ(carrier->CurrentTarget(), next);
    EXPECT_EQ(carrier->State(), State::GoingToDrop);
    EXPECT_TRUE(Near(Destination(), {-2, 0, 5}));
}

} // namespace
} // namespace EmployeeTests
