/*
 * Checks how a CDCarrierEmployee serves game orders in turn: it walks to the pick-up point of the
 * ordered game at the spawner nearest the station, brings a matching disc to the station, and
 * takes a disc nobody wants to the nearest bin. Spawners, bins and stations are put in the disc
 * registry by the helpers, while the tests themselves raise orders and hand discs over. Many
 * checks read the destination straight after a call, because the carrier decides inside it;
 * changes made without an event are noticed on the next frame.
 */
#include "employee/EmployeeFixture.h"
#include "employee/WorkPlaceFakes.h"

#include "Employee/CDCarrierEmployee.h"
#include "Machines/CdSpawnerPoint.h"
#include "Machines/Trash.h"
#include "WorkPlaces/CollectableObject.h"

namespace EmployeeTests {
namespace {

using Ostrel::CDCarrierEmployee;
using Ostrel::CollectableObject;
using Ostrel::CollectableObjectType;

class DiscCarrierTest : public EmployeeFixture {
protected:
    void SetUp() override {
        EmployeeFixture::SetUp();
        config = std::make_unique<Ostrel::CDCarrierConfig>();
        config->moveSpeedPerLevel = {4};
        config->carryCapacityPerLevel = {1, 2};
    }
    // A spawner point at `at` with pick-up points for games 0, 1, 2 one unit apart along x.
    Ostrel::CdSpawnerPoint* Spawner(const std::string& name, Engine::Vector3 at) {
        Engine::GameObject* go = CreateObject(name, at);
        // Inactive until cdPoints is filled, so the point does not start up with an empty list.
        go->SetActive(false);
        auto* point = go->AddComponent<Ostrel::CdSpawnerPoint>();
        // The index in cdPoints is the game number, so the order of adding matters: with a spawner
        // at x = -6, game 2 is fetched at x = -4.
        for (int g = 0; g < 3; ++g)
            point->cdPoints.emplace_back(CreateObject(name + " game " + std::to_string(g),
                                                      at + Engine::Vector3{static_cast<float>(g), 0, 0})
                                             ->transform());
        go->SetActive(true);
        discs->AddCdSpawnPoint(point);
        return point;
    }
    Ostrel::Trash* Bin(const std::string& name, Engine::Vector3 at) {
        Engine::GameObject* go = CreateObject(name, at);
        go->SetActive(false);
        auto* bin = go->AddComponent<Ostrel::Trash>();
        // The carrier walks to this point and not to the bin itself, so a bin at z = -3 gives a
        // destination at z = -2.
        bin->waitPosition = CreateObject(name + " wait", at + Engine::Vector3{0, 0, 1})->transform();
        go->SetActive(true);
        discs->AddTrash(bin);
        return bin;
    }
    FakeGameStation* Station(const std::string& name, Engine::Vector3 at, int id = 0) {
        auto* s = CreateObject(name, at)->AddComponent<FakeGameStation>();
        s->id = id;
        discs->AddTarget(s);
        return s;
    }
    // The order is stored on the station before the event goes out, because the carrier also reads
    // the station to see whether the order still stands.
    void Order(FakeGameStation* s, int game) {
        s->ordered = true;
        s->orderedGame = game;
        s->gameOrdered.Invoke(s, game);
    }
    // No zone is involved for this employee, so a few frames are enough and there is no unlocking
    // step.
    void Hire() {
        carrier = MakeEmployee<CDCarrierEmployee>("Disc Carrier", {0, 0, 0}, config.get());
        Frames(3);
    }
    CollectableObject* Disc(int game) {
        auto* d = CreateObject("Disc", {0, 0.5f, 0})->AddComponent<CollectableObject>();
        d->ObjectType = CollectableObjectType::Game_CD;
        // Value carries the game number that is matched against the order.
        d->Value = game;
        return d;
    }
    Engine::Vector3 Destination() const { return AgentOf(carrier)->destination(); }
    static bool Near(Engine::Vector3 a, Engine::Vector3 b) { return Engine::Vector3::Distance(a, b) < 0.3f; }

    std::unique_ptr<Ostrel::CDCarrierConfig> config;
    CDCarrierEmployee* carrier = nullptr;
};

// The carrier starts halfway between the spawners, so its own position cannot settle the choice.
// The east console is about 5.4 units from the east spawner and nearly 19 from the west one.
TEST_F(DiscCarrierTest, OrdersAreServedInTurnWithTheDiscOfTheSpawnerNearestEachStation) {
    Spawner("West Discs", {-10, 0, 0});
    Spawner("East Discs", {10, 0, 0});
    FakeGameStation* east = Station("East Console", {8, 0, 5});
    FakeGameStation* west = Station("West Console", {-8, 0, 5});
    Hire();
    Order(east, 1);
    Order(west, 2);
    ASSERT_EQ(carrier->Targets().size(), 2u);
    EXPECT_EQ(carrier->CurrentTarget(), east);
    EXPECT_TRUE(Near(Destination(), {11, 0, 0})); // game 1 of the east spawner

    carrier->PickUpCollectableObject(Disc(1));
    EXPECT_TRUE(carrier->IsDelivering());
    EXPECT_TRUE(Near(Destination(), {8, 0, 5}));
    // The answer depends on both game and station: the right disc at the wrong console and the
    // wrong game at the right one are refused. It is true for the matching pair although the
    // carrier has not walked there yet, so arrival is not part of it.
    EXPECT_FALSE(carrier->IsAvailableToDeliverCd(1, west));
    EXPECT_FALSE(carrier->IsAvailableToDeliverCd(2, east));
    EXPECT_TRUE(carrier->IsAvailableToDeliverCd(1, east));

    // Cleared before the carrier is told, so the finished order is not picked up again and the
    // next one in the queue becomes the target.
    east->ordered = false; // the set takes the disc
    carrier->HandleCdDelivered(east);
    Frame();
    EXPECT_TRUE(carrier->CollectedObjects().empty());
    EXPECT_EQ(carrier->CurrentTarget(), west);
    EXPECT_TRUE(Near(Destination(), {-8, 0, 0})); // game 2 of the west spawner
}

TEST_F(DiscCarrierTest, AWrongDiscGoesToTheNearestBinBeforeTheRightOneIsFetched) {
    Spawner("Discs", {-6, 0, 0});
    Bin("Far Bin", {0, 0, 12});
    Bin("Near Bin", {0, 0, -3});
    FakeGameStation* s = Station("Console", {6, 0, 0});
    Hire();
    carrier->PickUpCollectableObject(Disc(1));
    Frame();
    EXPECT_TRUE(Near(Destination(), {0, 0, -2})); // nothing ordered: to the near bin
    // The new order does not change the walk. Disc 1 fills the only slot, so it has to go before
    // disc 2 can be fetched.
    Order(s, 2);
    EXPECT_FALSE(carrier->IsDelivering());
    EXPECT_TRUE(Near(Destination(), {0, 0, -2})); // the near bin's wait position
    carrier->DropCollectableObject();             // the bin takes it
    Frame();
    EXPECT_TRUE(carrier->CollectedObjects().empty());
    EXPECT_TRUE(Near(Destination(), {-4, 0, 0})); // game 2 of the spawner
}

// Both consoles want game 0, so the disc in hand still has a use when the first order falls away.
// The bin is there to show that the carrier does not turn to it.
TEST_F(DiscCarrierTest, ThePlayerDeliveringFirstHandsTheHeldDiscToTheNextMatchingOrder) {
    Spawner("Discs", {-6, 0, 0});
    Bin("Bin", {0, 0, -3});
    FakeGameStation* first = Station("Console 1", {6, 0, 0});
    FakeGameStation* second = Station("Console 2", {6, 0, 4});
    Hire();
    Order(first, 0);
    Order(second, 0);
    carrier->PickUpCollectableObject(Disc(0));
    first->ordered = false;
    first->gameDelivered.Invoke(first); // by the player
    EXPECT_EQ(carrier->CurrentTarget(), second);
    EXPECT_TRUE(carrier->IsDelivering());
    EXPECT_TRUE(Near(Destination(), {6, 0, 4}));
}

TEST_F(DiscCarrierTest, AnOrderThatGoesAwayWhileDeliveringIsDroppedTheNextFrame) {
    Spawner("Discs", {-6, 0, 0});
    Bin("Bin", {0, 0, -3});
    FakeGameStation* s = Station("Console", {6, 0, 0});
    Hire();
    Order(s, 1);
    carrier->PickUpCollectableObject(Disc(1));
    ASSERT_TRUE(carrier->IsDelivering());
    // Withdrawn without any event, so only the carrier's check in the next frame can find out.
    s->ordered = false;
    Frame();
    EXPECT_TRUE(carrier->Targets().empty());
    EXPECT_TRUE(Near(Destination(), {0, 0, -2})); // its disc is no use now
}

TEST_F(DiscCarrierTest, ItCollectsOnlyStandingAndBelowItsCapacity) {
    Spawner("Discs", {-6, 0, 0});
    FakeGameStation* s = Station("Console", {6, 0, 0});
    Hire();
    Order(s, 0);
    // Waits until the carrier is really walking, since it would also be standing still just after
    // the order, before picking up speed.
    ASSERT_TRUE(RunUntil([&] { return MoveSpeedOf(carrier) > 1.0f; }, 2.0));
    EXPECT_FALSE(carrier->IsAvailableToCollectObject(3)); // walking
    ASSERT_TRUE(RunUntil([&] { return carrier->IsAvailableToCollectObject(3); }, 6.0));
    EXPECT_FALSE(carrier->IsAvailableToCollectObject(0)); // the point's own limit
    // Not the game that was ordered, but it fills the single slot all the same. With no bin
    // registered the disc stays in hand during the 30 frames.
    carrier->PickUpCollectableObject(Disc(2));
    Frames(30);
    EXPECT_FALSE(carrier->IsAvailableToCollectObject(3)); // capacity 1
}

TEST_F(DiscCarrierTest, WithoutASpawnerPointItSaysSoOnceAndWaitsAtItsPost) {
    FakeGameStation* a = Station("Console 1", {6, 0, 0});
    FakeGameStation* b = Station("Console 2", {6, 0, 4});
    Hire();
    Order(a, 1);
    Order(b, 2);
    // Each order makes the carrier look for a spawner in vain, yet the message must appear once
    // and not once per order.
    EXPECT_EQ(CountLines("CD spawner point can't be found for employee!"), 1);
    EXPECT_TRUE(Near(Destination(), carrier->WaitPosition()));
}

TEST_F(DiscCarrierTest, ARegistryUpdateWithoutOrdersKeepsItsWalkAndItsDiscs) {
    Spawner("Discs", {-6, 0, 0});
    Bin("Bin", {0, 0, -3});
    FakeGameStation* s = Station("Console", {6, 0, 0});
    Hire();
    Order(s, 1);
    carrier->PickUpCollectableObject(Disc(1));
    const Engine::Vector3 before = Destination();
    s->ordered = false;
    // No frame may run between withdrawing the order and the checks: the per-frame check would
    // drop the order and send the disc to the bin. This way only the registry update is tested,
    // and it must leave the walk alone.
    Station("Another Console", {6, 0, 8}); // a registry update, no orders open
    EXPECT_TRUE(Near(Destination(), before));
    EXPECT_EQ(carrier->CollectedObjects().size(), 1u);
}

} // namespace
} // namespace EmployeeTests
