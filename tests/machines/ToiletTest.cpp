// Toilets: the stored cleanliness (a new toilet is clean), a quarter of dirt per visit down to empty,
// cleaning by the player or an employee, and the door's swings around a visit.
#include "machines/MachinesFixture.h"

#include "DailyQuest/QuestEvents.h"
#include "Machines/Toilet.h"

namespace MachinesTests {
namespace {

using Ostrel::Toilet;

// Fixture for the toilet tests. A toilet loads its cleanliness from the store under a key made
// from its object's name, so a test calls Store before it makes the toilet. The counters depleted
// and cleaned record the toilet's callbacks over the whole test and are not reset between toilets.
class ToiletTest : public MachinesFixture {
protected:
    Toilet* MakeToilet(Ostrel::MachineCustomerQueue* line, bool withDoor = false) {
        config->CustomerUsageDuration = 2; // seconds a customer stays
        config->RevenuePerCustomer = 7;
        return MakeMachine<Toilet>({0, 0, 5}, line, [&](Toilet& t) {
            // The name is part of the storage key, so it must be set before the toilet starts and
            // must match the one in Store and Stored.
            t.gameObject()->name = "Toilet 1";
            t.customerSeatTransform = Engine::GameObject::Create("Seat", t.transform())->transform();
            // The door is optional; without this transform a visit has no swings to wait for.
            if (withDoor)
                t.toiletDoorTransform = Engine::GameObject::Create("Door", t.transform())->transform();
            // Both callbacks are extended by adding to what is already there, so earlier handlers
            // stay. They are attached before activation, because a low stored value raises the
            // depletion during the start.
            t.SetOnCleanlinessDepleted(t.OnCleanlinessDepleted() + Ostrel::Callback<ICleanable*>::Handler(
                                                                       [this](ICleanable*) { ++depleted; }));
            t.SetOnCleaningCompleted(t.OnCleaningCompleted() +
                                     Ostrel::Callback<ICleanable*, bool>::Handler(
                                         [this](ICleanable*, bool full) { cleaned.push_back(full); }));
        });
    }
    void Store(float value) { store->SetData<float>("toilet_Toilet 1_cleanliness", value); }
    // The fallback of -1 lies outside the range of cleanliness, so a value that was not written
    // cannot pass for an empty toilet's 0.
    float Stored() { return store->GetData<float>("toilet_Toilet 1_cleanliness", -1); }
    // Sends one customer through a whole visit and also waits until the toilet is free again,
    // which comes after the customer has begun to leave. The result is false if either wait runs
    // out, so callers assert it. The toilet must be free and still usable when it is called.
    bool Visit(Toilet* toilet) {
        Customer* customer = SendCustomer(toilet);
        return RunUntil([&] { return customer->CustomerState == Customer::CustomerStates::Leaving; }, 10) &&
               RunUntil([&] { return !toilet->IsOccupiedByCustomer; }, 2);
    }

    int depleted = 0;
    std::vector<bool> cleaned;
};

TEST_F(ToiletTest, ANewToiletIsCleanAndAStoredLowValueIsDepletedDuringTheStart) {
    Ostrel::MachineCustomerQueue* line = MakeLine({0, 0, 1});
    Toilet* clean = MakeToilet(line);
    Open(line);
    Frames(2);
    EXPECT_FLOAT_EQ(clean->Cleanliness(), 1.0f);
    EXPECT_FLOAT_EQ(Stored(), 1.0f) << "written during the start";
    EXPECT_EQ(depleted, 0);
    // The second toilet has the same name and so the same key. The first is removed before the new
    // value is stored, so the two do not share the entry.
    Engine::Object::Destroy(clean->gameObject());
    Frame();

    Store(0.03f);
    Toilet* dirty = MakeToilet(MakeLine({0, 0, 1}));
    Frames(2);
    EXPECT_FLOAT_EQ(dirty->Cleanliness(), 0.03f);
    // 0.03 already counts as depleted although it is above 0, so the call for cleaning and the end
    // of service are two different limits.
    EXPECT_EQ(depleted, 1);
    EXPECT_TRUE(dirty->IsTargetAvailable()) << "above 0 it still takes customers";
}

TEST_F(ToiletTest, FourVisitsEmptyACleanToiletWhichThenTakesNobody) {
    Ostrel::MachineCustomerQueue* line = MakeLine({0, 0, 1});
    Toilet* toilet = MakeToilet(line);
    Open(line);
    UnlockZone();
    EXPECT_EQ(toilet->CustomerTargetType(), Ostrel::CustomerTargetType::Toilet);
    // Each visit takes a quarter: 1, 0.75, 0.5, 0.25. These are exact in binary, so the fourth
    // visit lands on 0 with no remainder. The depletion is raised on that last step and not
    // before.
    for (float expected : {0.75f, 0.5f, 0.25f}) {
        ASSERT_TRUE(Visit(toilet));
        EXPECT_FLOAT_EQ(toilet->Cleanliness(), expected);
        EXPECT_EQ(depleted, 0);
    }
    ASSERT_TRUE(Visit(toilet));
    EXPECT_FLOAT_EQ(toilet->Cleanliness(), 0.0f);
    EXPECT_FLOAT_EQ(Stored(), 0.0f);
    EXPECT_EQ(depleted, 1);
    EXPECT_FALSE(toilet->IsTargetAvailable());
    EXPECT_FALSE(toilet->IsAvailableToUse());
    // The line still accepts customers while the toilet is empty; the customer is neither served
    // nor sent away in the three seconds.
    Customer* waiting = SendCustomer(toilet);
    RunSeconds(3);
    EXPECT_EQ(waiting->CustomerState, Customer::CustomerStates::InQueue) << "waits in the line";
}

TEST_F(ToiletTest, APlayersFullCleaningCompletesOnceAndWalkingAwayIsNotFull) {
    Store(0.0f);
    Ostrel::MachineCustomerQueue* line = MakeLine({0, 0, 1});
    Toilet* toilet = MakeToilet(line);
    Open(line);
    Frames(2);
    int quests = 0;
    auto* player = Worker<StandInCleaner>("Player", {0.5f, 0, 5}, true);
    // Bound to the player's life, so it is skipped once the test's objects are gone.
    const Ostrel::Callback<>::Handler questHandler(player, [&] { ++quests; });
    Ostrel::QuestEvents::OnCleaningCompleted += questHandler;
    ASSERT_TRUE(RunUntil([&] { return player->started == 1; }, 1));
    // The clock is read when the cleaning starts and not when the player arrives, so the half
    // second measured is the cleaning from 0 to full alone.
    const double start = clock.now;
    ASSERT_TRUE(RunUntil([&] { return !cleaned.empty(); }, 2));
    EXPECT_NEAR(clock.now - start, 0.5, 0.05);
    EXPECT_EQ(cleaned, std::vector<bool>{true});
    EXPECT_EQ(quests, 1);
    EXPECT_EQ(player->completed, 1);
    // The player is still inside the volume, so the unchanged count shows that cleaning depends on
    // dirt and not just on presence.
    RunSeconds(0.5);
    EXPECT_EQ(player->started, 1) << "a clean toilet starts no cleaning";

    // The player leaves before the toilet is made dirty again; otherwise cleaning would start at
    // once and the test could not tell when the second one begins.
    player->transform()->SetPosition({20, 0, 20});
    toilet->UpdateCleanliness(0.4f);
    Frames(2);
    player->transform()->SetPosition({0.5f, 0, 5});
    // Waits until cleaning has raised the value from 0.4 to 0.6, so the player walks off with the
    // work begun but unfinished. That adds a false to cleaned and no second quest.
    ASSERT_TRUE(RunUntil([&] { return toilet->Cleanliness() >= 0.6f; }, 1));
    player->transform()->SetPosition({20, 0, 20});
    Frames(2);
    EXPECT_EQ(cleaned, (std::vector<bool>{true, false}));
    EXPECT_EQ(quests, 1);
    EXPECT_LT(toilet->Cleanliness(), 1.0f);
    // The event is static and outlives this test, so the handler is taken off here. A failed
    // assertion returns before this line, and then the binding to the player covers it.
    Ostrel::QuestEvents::OnCleaningCompleted -= questHandler;
}

TEST_F(ToiletTest, AnEmployeesCleaningRaisesNoDoneCallback) {
    Store(0.5f);
    Toilet* toilet = MakeToilet(MakeLine({0, 0, 1}));
    Frames(2);
    auto* cleaner = Worker<StandInCleaner>("Cleaner", {0.5f, 0, 5});
    // Waits on the cleaner's own report, because the toilet's completion callback stays silent for
    // an employee and waiting on cleaned would run out of time.
    ASSERT_TRUE(RunUntil([&] { return cleaner->completed == 1; }, 2));
    EXPECT_FLOAT_EQ(toilet->Cleanliness(), 1.0f);
    EXPECT_TRUE(cleaned.empty());
}

TEST_F(ToiletTest, WithADoorTheVisitWaitsForEachSwingAndTheToiletFreesHalfASecondLater) {
    Ostrel::MachineCustomerQueue* line = MakeLine({0, 0, 1});
    Toilet* toilet = MakeToilet(line, true);
    Open(line);
    UnlockZone();
    Customer* customer = SendCustomer(toilet);
    // Time is measured from the moment the toilet is taken, which comes before the customer is
    // seated: the door has to open in between.
    ASSERT_TRUE(RunUntil([&] { return toilet->IsOccupiedByCustomer; }, 10));
    const double start = clock.now;
    ASSERT_TRUE(
        RunUntil([&] { return customer->CustomerState == Customer::CustomerStates::OccupyingTarget; }, 10));
    EXPECT_NEAR(clock.now - start, 0.75, 0.05) << "seated after the door opened";
    EXPECT_TRUE(Flag(customer, "BarStool"));
    ASSERT_TRUE(RunUntil([&] { return customer->CustomerState == Customer::CustomerStates::Leaving; }, 10));
    // The parts are 0.75 to open, 0.75 to close, the 2 seconds of use set in MakeToilet and 0.75
    // to open again, 4.25 in all.
    EXPECT_NEAR(clock.now - start, 0.75 + 0.75 + 2 + 0.75, 0.06);
    EXPECT_FALSE(Flag(customer, "BarStool"));
    // The customer is already leaving but the toilet still counts as taken, and it frees at 4.25 +
    // 0.5 = 4.75 seconds. Code that waits for the next visit must therefore watch this flag and
    // not the customer's state.
    EXPECT_TRUE(toilet->IsOccupiedByCustomer);
    ASSERT_TRUE(RunUntil([&] { return !toilet->IsOccupiedByCustomer; }, 10));
    EXPECT_NEAR(clock.now - start, 4.25 + 0.5, 0.06);
    // Slightly longer than one swing of 0.75 seconds, so the door has come to rest before its
    // angle is read.
    RunSeconds(0.8);
    EXPECT_NEAR(toilet->toiletDoorTransform->localEulerAngles().y, 90, 0.5);
}

} // namespace
} // namespace MachinesTests
