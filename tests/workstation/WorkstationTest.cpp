// Workstations: waiting for the room, the level object and its numbers, a customer's use with its tip and
// dirt, cleaning by the player and by an employee, room upgrades, the record across a restart, and the
// failures of a station without its room or level object.
#include "workstation/WorkstationFixture.h"

#include "SaveUtility/SaveLoad.h"
#include "Workstation/PCSetup.h"

#include <algorithm>

namespace StationsTests {
namespace {

using Ostrel::Workstation::PCSetup;

using WorkstationTest = WorkstationFixture;

TEST_F(WorkstationTest, AStationWaitsForItsRoomBeforeItTakesCustomers) {
    PCSetup* station = MakeStation<PCSetup>({0, 0, 5});
    // The room is still locked. The station reports ready and is already registered, yet it has no
    // level object and so cannot be chosen as a target.
    Frames(5);
    EXPECT_TRUE(station->IsReady());
    EXPECT_EQ(customerManager->CustomerTargets().size(), 1u) << "registered as a target at once";
    EXPECT_FALSE(station->IsTargetAvailable());
    EXPECT_EQ(station->workstationLevelObject.Get(), nullptr);

    // UnlockRoom also runs ten frames, which is the time the level object has to load before the
    // next check.
    UnlockRoom();
    ASSERT_NE(station->workstationLevelObject.Get(), nullptr);
    EXPECT_TRUE(station->IsTargetAvailable());
    // The seat belongs to the level object and not to the station, so it changes whenever the
    // level does.
    EXPECT_EQ(station->customerSeatTransform.Get(),
              station->workstationLevelObject->CustomerSeatTransform.Get());
    // These numbers come with the first level's content. The other tests build on them: two
    // seconds of use, tips of 1 to 4, and two customers from full to empty.
    EXPECT_EQ(station->CustomerUsageDuration(), 2);
    EXPECT_EQ(station->TargetRevenue(), 10);
    EXPECT_EQ(station->minimumTipAmount, 1);
    EXPECT_EQ(station->maximumTipAmount, 4);
    EXPECT_EQ(station->customerLimitForCleanlinessDepletion, 2);
    EXPECT_EQ(station->CustomerTargetType(), Ostrel::CustomerTargetType::PCDesk);
}

TEST_F(WorkstationTest, TwoUsesEmptyAStationThatThenTakesNoMoreCustomers) {
    PCSetup* station = MakeStation<PCSetup>({0, 0, 5});
    UnlockRoom();
    std::vector<float> changes;
    int depleted = 0;
    // Reads the current callbacks, adds one and writes the sum back, so that handlers set earlier
    // are kept.
    station->SetOnCleanlinessChanged(
        station->OnCleanlinessChanged() +
        Ostrel::Callback<float>::Handler([&](float c) { changes.push_back(c); }));
    station->SetOnCleanlinessDepleted(
        station->OnCleanlinessDepleted() +
        Ostrel::Callback<ICleanable*>::Handler([&](ICleanable*) { ++depleted; }));
    std::vector<std::string> events;
    station->OnCustomerEntersWorkstation +=
        Ostrel::Callback<Customer*>::Handler([&](Customer*) { events.push_back("enters"); });
    station->OnCustomerLeavesWorkstation +=
        Ostrel::Callback<Customer*>::Handler([&](Customer*) { events.push_back("leaves"); });
    // Read after the unlock, because the level object that holds it does not exist before.
    Engine::GameObject* cue = station->workstationLevelObject->UsageFeedbackObject.Get();

    Customer* first = SendCustomer(station);
    // The station is taken as soon as the customer is assigned, while it is still walking.
    // Otherwise a second one could be sent to the same seat.
    EXPECT_FALSE(station->IsTargetAvailable()) << "reserved";
    ASSERT_TRUE(WaitUntilSeated(first, 5));
    EXPECT_TRUE(Flag(first, "Sitting"));
    EXPECT_TRUE(cue->activeSelf());
    // Just past the two seconds of use, counted from the moment the customer sat down.
    RunSeconds(2.1);
    EXPECT_EQ(events, (std::vector<std::string>{"enters", "leaves"}));
    EXPECT_FALSE(Flag(first, "Sitting"));
    EXPECT_FALSE(cue->activeSelf());
    // A limit of two customers makes one use cost 1 / 2, so 1 becomes 0.5. The depletion callback
    // waits until the value reaches zero.
    EXPECT_FLOAT_EQ(station->Cleanliness(), 0.5f);
    EXPECT_EQ(depleted, 0);
    EXPECT_TRUE(station->IsTargetAvailable()) << "half clean still takes customers";
    ASSERT_EQ(SavedValues().size(), 1u) << "one tip";
    EXPECT_GE(SavedValues()[0], 1);
    EXPECT_LE(SavedValues()[0], 4);

    // The second use brings 0.5 down to 0, which fires the depletion callback once and closes the
    // station.
    Customer* second = SendCustomer(station);
    ASSERT_TRUE(WaitUntilSeated(second, 5));
    RunSeconds(2.1);
    EXPECT_FLOAT_EQ(station->Cleanliness(), 0.0f);
    EXPECT_EQ(depleted, 1);
    EXPECT_FALSE(station->IsTargetAvailable());
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 0.0f}));
}

TEST_F(WorkstationTest, CleanlinessChangesStayWithinZeroAndOne) {
    PCSetup* station = MakeStation<PCSetup>({0, 0, 5});
    UnlockRoom();
    std::vector<float> changes;
    station->SetOnCleanlinessChanged(
        station->OnCleanlinessChanged() +
        Ostrel::Callback<float>::Handler([&](float c) { changes.push_back(c); }));
    // The argument is the new value and not a step. It is limited first and reported after, so
    // -0.5 arrives as 0 and 1.7 as 1, while 0.3 passes unchanged.
    for (float v : {-0.5f, 0.3f, 1.7f})
        station->UpdateCleanliness(v);
    EXPECT_EQ(changes, (std::vector<float>{0.0f, 0.3f, 1.0f}));
}

TEST_F(WorkstationTest, TipsStayWithinTheirRangeAndLandBehindTheStation) {
    PCSetup* station = MakeStation<PCSetup>({0, 0, 5});
    UnlockRoom();
    Customer* customer = visitors->SpawnCustomer({0, 0, 3}, Engine::Quaternion::Identity(), false);
    // Indexed by the bill's value, so it needs five places for 1 to 4 and place 0 stays unused.
    std::vector<int> seen(5, 0);
    for (int i = 0; i < 200; ++i)
        station->PlaceCustomerTip(customer);
    for (const auto& bill : moneyManager->spawnedMoneyList) {
        // These two checks stop the test before a value out of range could be used as an index.
        ASSERT_GE(bill->Value, 1);
        ASSERT_LE(bill->Value, 4);
        ++seen[static_cast<size_t>(bill->Value)];
    }
    for (int value = 1; value <= 4; ++value)
        EXPECT_GT(seen[static_cast<size_t>(value)], 0) << value;
    // Positions are read only after this wait, when the bills have come to rest.
    RunSeconds(1.1);
    for (const auto& bill : moneyManager->spawnedMoneyList) {
        const Vector3 p = bill->transform()->position();
        // The customer stands at z 3 and the station faces +z, so behind means a smaller z. The
        // bills land one unit back plus another 0.5 to 1.5, which is z 0.5 to 1.5. The extra 1e-3
        // allows for rounding.
        EXPECT_GE(p.z, 3 - 1 - 1.5f - 1e-3f) << "behind the customer, against the station's facing";
        EXPECT_LE(p.z, 3 - 1 - 0.5f + 1e-3f);
        EXPECT_LE(std::abs(p.x), 2.5f + 1e-3f);
    }
}

TEST_F(WorkstationTest, ThePlayerCleansOnceToFullAndAnEmployeeRaisesNoCompletion) {
    PCSetup* station = MakeStation<PCSetup>({0, 0, 5});
    UnlockRoom();
    std::vector<bool> completions;
    int started = 0;
    station->SetOnCleaningCompleted(station->OnCleaningCompleted() +
                                    Ostrel::Callback<ICleanable*, bool>::Handler(
                                        [&](ICleanable*, bool full) { completions.push_back(full); }));
    station->SetOnCleaningStarted(station->OnCleaningStarted() +
                                  Ostrel::Callback<>::Handler([&] { ++started; }));

    station->UpdateCleanliness(0);
    auto* player = Worker<StandInCleaner>("Player", {0, 0, 5}, true);
    RunSeconds(0.45);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(completions.empty());
    RunSeconds(0.1);
    EXPECT_FLOAT_EQ(station->Cleanliness(), 1.0f);
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_EQ(player->completed, 1);
    // The cleaner is let go on completion, although the player still stands in the volume.
    EXPECT_EQ(station->Cleaner(), nullptr);
    RunSeconds(0.5);
    EXPECT_EQ(completions.size(), 1u) << "a full station starts no new cleaning";

    // The player walks off at 0.7.
    station->UpdateCleanliness(0.4f);
    // 0.4 plus 0.15 seconds at 2 per second gives 0.7. The wide tolerance below covers the frames
    // around the player's exit.
    RunSeconds(0.15);
    player->transform()->SetPosition({20, 0, 20});
    Frames(2);
    EXPECT_NEAR(station->Cleanliness(), 0.7f, 0.05f);
    // Leaving early keeps the progress made and also raises the completion callback, this time
    // with false because the station is not full.
    EXPECT_EQ(completions, (std::vector<bool>{true, false}));

    // An employee cleans without the player's callbacks.
    Engine::Object::Destroy(player->gameObject());
    Frame();
    auto* employee = Worker<StandInCleaner>("Cleaner", {0, 0, 5}, false);
    // From about 0.7 the employee needs some 0.15 seconds to reach full, so 0.3 is enough.
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(station->Cleanliness(), 1.0f);
    EXPECT_EQ(employee->started, 1);
    EXPECT_EQ(employee->completed, 1);
    // Both counts are still those of the player's two cleanings. The employee itself was told of
    // its start and its end.
    EXPECT_EQ(completions.size(), 2u);
    EXPECT_EQ(started, 2);
}

TEST_F(WorkstationTest, ARoomUpgradeBringsTheNextLevelAndItsNumbers) {
    PCSetup* station = MakeStation<PCSetup>({0, 0, 5});
    UnlockRoom();
    // Kept only to compare with the new instance after the upgrade, and not to be read through
    // then.
    Engine::GameObject* oldLevel = station->workstationLevelInstance.Get();
    room->UpgradeRoom(1);
    // The station follows the room by itself and loads the next level during these frames.
    Frames(5);
    EXPECT_EQ(station->workstationLevel, 1);
    EXPECT_NE(station->workstationLevelInstance.Get(), oldLevel);
    EXPECT_EQ(station->workstationLevelInstance->name, "PC Level 1");
    EXPECT_EQ(station->TargetRevenue(), 25);
    // One child means the old level object was removed and not left beside the new one.
    EXPECT_EQ(station->workstationLevelParent->childCount(), 1);
    // Gives the save time to be written before the record is read back from the store under the
    // station's own key.
    RunSeconds(1.1);
    auto saved = Ostrel::SaveUtility::SaveLoad::LoadDataSync<Ostrel::Workstation::WorkstationData>(
        station->GetSaveKey());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Level, 1);
}

TEST_F(WorkstationTest, TheRecordKeepsLevelAndCleanlinessAcrossARestart) {
    PCSetup* station = MakeStation<PCSetup>({0, 0, 5});
    UnlockRoom();
    station->UpdateCleanliness(0.5f);
    RunSeconds(1.1);
    RestartWorld();
    // The restart built a new zone and room, and the old station pointer is no longer valid. The
    // new station stands at the same place and must get its value back from the saved record, as a
    // fresh one would be full.
    PCSetup* again = MakeStation<PCSetup>({0, 0, 5});
    Frames(5);
    EXPECT_FLOAT_EQ(again->Cleanliness(), 0.5f);
}

TEST_F(WorkstationTest, FailuresAreLoggedAndTheStationStaysWithoutALevel) {
    // The object is active when the component is added and no room is set, so the station finds
    // itself without a room, logs it once and switches its object off.
    Engine::GameObject* go = CreateObject("Roomless Station", {5, 0, 0});
    go->AddComponent<PCSetup>();
    // Two different failures: the first address has no asset to load, while the second loads an
    // object without the needed component. The unlock below tries the first one.
    PCSetup* bad =
        MakeStation<PCSetup>({-5, 0, 0}, {"prefabs/Stations/Missing", "prefabs/Stations/WithoutLevel"});
    UnlockRoom();
    EXPECT_EQ(CountLines("Attached room is not found for workstation!"), 1);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(CountLines("[Station] Failed to load asset with GUID prefabs/Stations/Missing."), 1);
    // Only levels 0 and 1 exist. The number is refused at once, so the log line is there before
    // another frame runs.
    bad->InstantiateWorkstationLevelAsync(5).Forget();
    EXPECT_EQ(CountLines("[Station] Initialization failed: invalid workstation level 5."), 1);
    // This one has to load before the missing component can be noticed, hence the frames before
    // the check.
    bad->InstantiateWorkstationLevelAsync(1).Forget();
    Frames(3);
    EXPECT_EQ(CountLines("WorkstationLevel component is missing"), 1);
    // After all three failures there is still no level object to seat a customer at, so the
    // station stays closed even though its room is open.
    EXPECT_FALSE(bad->IsTargetAvailable());
}

} // namespace
} // namespace StationsTests
