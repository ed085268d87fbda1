// Bills: the flight to the player and to a target, the credit at the end of a flight that never touched the
// player, the saved list of bills, and the restore onto the nearest stack or loose.
#include "money/StationsFixture.h"

#include "Money/CounterMoneyStack.h"
#include "Money/MoneyStackPosition.h"

#include <cmath>

namespace StationsTests {
namespace {

using Ostrel::Money;

// Bills here are spawned through the money manager and observed in three places: the bill itself,
// the saved list and the player's balance. A bill's life runs from its spawn, through rest or a
// flight, back to the pool, and the tests step the clock to look at it between those points.
class MoneyTest : public StationsFixture {
protected:
    // The base set-up has to come first, as it creates the world and the bill pool that
    // StartMoneyManager hands to the manager. The frame afterwards lets the manager start before a
    // test spawns its first bill.
    void SetUp() override {
        StationsFixture::SetUp();
        StartMoneyManager();
        Frame();
    }
    Money* SpawnBill(Engine::Vector3 position, int value) {
        Engine::GameObject* go =
            moneyManager->SpawnMoneyOnWorld(position, Engine::Quaternion::Identity(), value);
        return go ? go->GetComponent<Money>() : nullptr;
    }
    bool InPool(Money* bill) const { return billPool->IsQueued(bill); }
};

TEST_F(MoneyTest, ABillSetsOffWithinThreeUnitsOfThePlayer) {
    CreatePlayer({0, 0, 0});
    struct Case {
        float distance;
        bool flies;
    };
    // The limit is inclusive: a bill at exactly 3.0 sets off, one at 3.01 stays.
    for (Case c : {Case{3.0f, true}, Case{3.01f, false}, Case{0.5f, true}}) {
        Money* bill = SpawnBill({c.distance, 0, 0}, 10);
        ASSERT_NE(bill, nullptr);
        Frame();
        EXPECT_EQ(bill->isBlasting, c.flies) << "at " << c.distance;
        // Each bill goes back before the next case, so no flight runs on to its credit.
        moneyManager->ReturnMoneyToPool(bill);
    }
}

TEST_F(MoneyTest, AFlightThatNeverTouchesThePlayerIsCreditedOnceAtItsEnd) {
    CreatePlayer({0, 0, 0});
    int collected = 0;
    player->OnPlayerCollectedMoney.Subscribe([&](Money*) { ++collected; });
    // The player was made without a trigger volume, so the credit can only come from the end of
    // the flight.
    Money* bill = SpawnBill({2, 0, 0}, 10);
    ASSERT_EQ(SavedValues(), std::vector<int>{10});

    RunSeconds(0.5);
    EXPECT_TRUE(bill->isBlasting);
    EXPECT_EQ(Soft(), 0);
    // The flight lasts about a second: at 0.5 s nothing is credited yet, at 1.1 s it is over.
    RunSeconds(0.6);
    EXPECT_EQ(Soft(), 10);
    EXPECT_EQ(collected, 1);
    EXPECT_TRUE(InPool(bill));
    EXPECT_TRUE(SavedValues().empty());
    EXPECT_FALSE(bill->CreditToPlayer()) << "a bill is credited once";
    RunSeconds(1.0);
    EXPECT_EQ(Soft(), 10);
    EXPECT_EQ(collected, 1);
}

TEST_F(MoneyTest, ListenersOfACollectedBillReadItsValueBeforeThePoolTakesItBack) {
    // This player is touchable and the bills spawn 0.2 away, so each is collected within 0.2 s,
    // well before a full flight would end.
    CreatePlayer({0, 0, 0}, true);
    std::vector<int> values;
    std::vector<bool> pooled;
    player->OnPlayerCollectedMoney.Subscribe([&](Money* m) {
        values.push_back(m->Value);
        // The pool is asked during the callback itself. It must answer false here and true once
        // the run is over, which fixes the order: listeners first, then the return to the pool.
        pooled.push_back(InPool(m));
    });
    // Two different values show that the second bill reports its own 3 and not the 10 of the one
    // before it.
    for (int value : {10, 3}) {
        Money* bill = SpawnBill({0.2f, 0, 0}, value);
        ASSERT_NE(bill, nullptr);
        RunSeconds(0.2);
        EXPECT_TRUE(InPool(bill));
    }
    EXPECT_EQ(values, (std::vector<int>{10, 3}));
    EXPECT_EQ(pooled, (std::vector<bool>{false, false}));
    EXPECT_EQ(Soft(), 13);
}

TEST_F(MoneyTest, TheArcRisesAndComesBackToTheStartHeight) {
    CreatePlayer({0, 0, 0});
    Money* bill = SpawnBill({2, 0, 0}, 10);
    RunSeconds(0.5);
    const Engine::Vector3 midway = bill->transform()->position();
    // The sample is taken near the top of the arc, not exactly on it, hence the tenth of slack.
    EXPECT_GE(midway.y, bill->blastHeightMin * 0.9f);
    EXPECT_NEAR(midway.x, 1.0f, 0.1f) << "halfway along x";
    // This makes 0.95 s in all, late enough for the bill to have come down but just before the
    // flight ends and the pool takes it.
    RunSeconds(0.45);
    EXPECT_LT(bill->transform()->position().y, midway.y);
}

TEST_F(MoneyTest, ABillWithATargetFliesThereAndIsReturnedUncredited) {
    // At 50 units the player is far out of reach, so only the target can set the bill off.
    CreatePlayer({50, 0, 0});
    Engine::GameObject* point = CreateObject("Payment Point", {0, 0, 4});
    Money* bill = moneyManager->SpawnMoneyRandomPositionRotation({0, 0, 0}, 0, point->transform());
    ASSERT_NE(bill, nullptr);
    EXPECT_FALSE(bill->GetComponent<Engine::BoxCollider>()->enabled()) << "the player cannot touch it";
    EXPECT_TRUE(SavedValues().empty()) << "bills of value 0 are never listed";
    Frame();
    EXPECT_TRUE(bill->isBlasting);
    EXPECT_LE(bill->blastHeight, Money::kTargetBlastHeightMax);
    RunSeconds(1.05);
    EXPECT_TRUE(InPool(bill));
    // The collider was off during the flight and has to be on again in the pool, or the bill's
    // next use could not be touched.
    EXPECT_TRUE(bill->GetComponent<Engine::BoxCollider>()->enabled());
    EXPECT_EQ(Soft(), 0);
}

TEST_F(MoneyTest, TheSavedListMirrorsTheListedBills) {
    Money* first = SpawnBill({1, 0, 2}, 10);
    // The bill of value 0 sits between two listed ones, so the saved list must skip it and keep
    // the order of the others: 10, then 4.
    SpawnBill({3, 0, 4}, 0);
    SpawnBill({5, 0, 6}, 4);
    auto saved = SavedBills();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].Value, 10);
    EXPECT_FLOAT_EQ(saved[0].WorldPosition.z, 2);
    EXPECT_EQ(saved[1].Value, 4);
    moneyManager->ReturnMoneyToPool(first);
    EXPECT_EQ(SavedValues(), std::vector<int>{4});
}

TEST_F(MoneyTest, ABillOutOfReachRestsUntilThePlayerComesWithinThreeUnits) {
    CreatePlayer({20, 0, 0});
    struct Case {
        Engine::Vector3 playerAt;
        bool flies;
    };
    // The distance is measured in all three axes. At (2, 2, 0) the player is about 2.83 away and
    // the bill flies, while 3.2 straight up is too far.
    for (Case c : {Case{{3.01f, 0, 0}, false}, Case{{0, 0, -3.0f}, true}, Case{{2, 2, 0}, true},
                   Case{{0, 3.2f, 0}, false}}) {
        // The player goes back out of reach first, so that every new bill starts at rest.
        player->transform()->SetPosition({20, 0, 0});
        Money* bill = SpawnBill({0, 0, 0}, 10);
        ASSERT_NE(bill, nullptr);
        Frame();
        EXPECT_TRUE(bill->IsResting());
        EXPECT_FALSE(bill->isBlasting);
        player->transform()->SetPosition(c.playerAt);
        Frame();
        EXPECT_EQ(bill->isBlasting, c.flies) << "player at " << c.playerAt.x << ", " << c.playerAt.y;
        EXPECT_EQ(bill->IsResting(), !c.flies);
        RunSeconds(1.1);
        EXPECT_EQ(InPool(bill), c.flies) << "a flight ends with the credit";
        // A bill that flew has already gone back by its credit, so only the others are returned by
        // hand.
        if (!c.flies) moneyManager->ReturnMoneyToPool(bill);
        EXPECT_FALSE(bill->IsResting()) << "a pooled bill is not filed";
    }
    // Two of the four cases fly, each worth 10.
    EXPECT_EQ(Soft(), 20);
}

TEST_F(MoneyTest, OnlyABillThatNothingMovesRests) {
    CreatePlayer({50, 0, 0});
    Money* loose = SpawnBill({0, 0, 0}, 1);
    Money* sliding = SpawnBill({4, 0, 0}, 2);
    sliding->TweenMoveToTarget({4, 0, 2});
    Engine::GameObject* slot = CreateObject("Slot", {8, 0, -3});
    Money* stacked = SpawnBill({8, 0, -3}, 3);
    stacked->transform()->SetParent(slot->transform(), true);
    Money* falling = SpawnBill({12, 0, 0}, 4);
    // Asking for the rigidbody is all that sets this bill apart, and it is enough to keep it from
    // resting.
    falling->Rigidbody();
    Frames(3);
    EXPECT_TRUE(loose->IsResting());
    EXPECT_FALSE(sliding->IsResting()) << "its tween still moves it";
    EXPECT_TRUE(stacked->IsResting()) << "on a slot that stays put";
    EXPECT_FALSE(falling->IsResting());
    // Long enough for the slide to finish, after which the bill may rest like the loose one.
    RunSeconds(1.1);
    EXPECT_TRUE(sliding->IsResting()) << "at rest once the tween ends";
    EXPECT_NEAR(sliding->transform()->position().z, 2, 1e-4);

    // Moved while resting, by code that wakes it: it rests again where it now lies.
    loose->transform()->SetPosition({60, 0, 0});
    loose->Wake();
    Frame();
    EXPECT_TRUE(loose->IsResting());
    // Two units from the bill's new place at x = 60, and far from where it first rested.
    player->transform()->SetPosition({58, 0, 0});
    Frame();
    EXPECT_TRUE(loose->isBlasting);
    // Moved a little without a wake: the look-up measures it where it now is.
    sliding->transform()->SetPosition({5, 0, 2});
    // The bill now lies at x = 5, which is 2.5 from the player. From its old place at x = 4 the
    // distance would be 3.5, so it sets off only if its present position is used.
    player->transform()->SetPosition({7.5f, 0, 2});
    Frame();
    EXPECT_TRUE(sliding->isBlasting);
    EXPECT_FALSE(stacked->isBlasting);
    // Its slot carried near the player: the bill wakes and sets off in that frame.
    slot->transform()->SetPosition({30, 0, 0});
    // The slot took its bill along to x = 30, two units from here, though the bill itself was
    // never told to wake.
    player->transform()->SetPosition({32, 0, 0});
    Frame();
    EXPECT_TRUE(stacked->isBlasting);
}

// A bill resting on a slot wakes when anything in the chain above it changes, however high up, and when it
// is taken off the slot; its neighbour on a still slot of the same stack keeps resting.
TEST_F(MoneyTest, AStackedBillWakesWhenAnythingAboveItMoves) {
    struct Case {
        const char* what;
        // The numbers climb the chain from the bill to the room, which lets the checks below
        // compare against them.
        int moved; // 0 nothing, 1 the bill itself, 2 its slot, 3 the stack, 4 the room under the stack
    };
    const Case cases[] = {
        {"nothing moves", 0},   {"the bill is taken off its slot", 1},    {"its slot moves", 2},
        {"the stack moves", 3}, {"the room carrying the stack moves", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CreatePlayer({50, 0, 0});
        Engine::GameObject* room = CreateObject("Room", {0, 0, 0});
        Engine::GameObject* stack = CreateObject("Stack", {8, 0, -3});
        stack->transform()->SetParent(room->transform(), true);
        Engine::GameObject* slots[2] = {CreateObject("Slot A", {8, 0, -3}),
                                        CreateObject("Slot B", {8, 0.1f, -3})};
        Money* bills[2] = {};
        for (int k = 0; k < 2; ++k) {
            slots[k]->transform()->SetParent(stack->transform(), true);
            bills[k] = SpawnBill(slots[k]->transform()->position(), 1);
            bills[k]->transform()->SetParent(slots[k]->transform(), true);
        }
        // Both bills must be at rest before the change, otherwise a later "not resting" would
        // prove nothing.
        Frames(3);
        ASSERT_TRUE(bills[0]->IsResting());
        ASSERT_TRUE(bills[1]->IsResting());
        switch (c.moved) {
        case 1:
            bills[0]->transform()->SetParent(nullptr, true);
            break;
        case 2:
            slots[0]->transform()->SetPosition({9, 0, -3});
            break;
        case 3:
            stack->transform()->SetPosition({9, 0, -3});
            break;
        case 4:
            room->transform()->SetPosition({1, 0, 0});
            break;
        default:
            break;
        }
        Frame();
        // Any change, at whatever level, must wake the first bill; it rests on only in the case
        // where nothing moves.
        EXPECT_EQ(bills[0]->IsResting(), c.moved == 0);
        // The other bill moved with the stack or the room, but stays put when only its neighbour did.
        EXPECT_EQ(bills[1]->IsResting(), c.moved < 3);
        // Destroying the room takes the stack, the slots and the bills still on them, and the
        // frame lets that happen before the next case. A bill taken off its slot is no longer
        // under the room and stays behind.
        Engine::Object::Destroy(room);
        Frame();
    }
}

TEST_F(MoneyTest, TheSavedListHoldsEachBillAsItWasAtTheLastChangeOfTheList) {
    CreatePlayer({50, 0, 0});
    Money* first = SpawnBill({0, 0, 0}, 10);
    // The slide moves the bill after the list was written at its spawn, and neither the move nor
    // coming to rest writes the list again.
    first->TweenMoveToTarget({2, 0, 0});
    RunSeconds(1.1);
    ASSERT_TRUE(first->IsResting());
    ASSERT_EQ(SavedBills().size(), 1u);
    EXPECT_FLOAT_EQ(SavedBills()[0].WorldPosition.x, 0) << "as at its spawn, the last change of the list";

    Money* second = SpawnBill({5, 0, 0}, 4);
    second->TweenMoveToTarget({5, 0, 3});
    // Spawning the second bill rewrote the whole list, so the first is now stored at x = 2. The
    // second was stored before its own slide began and still has z = 0.
    auto saved = SavedBills();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_FLOAT_EQ(saved[0].WorldPosition.x, 2) << "where it came to rest";
    EXPECT_FLOAT_EQ(saved[1].WorldPosition.z, 0);

    RunSeconds(1.1);
    Money* third = SpawnBill({9, 0, 0}, 3);
    // Returning a bill is a change of the list too, so it stores the second bill where its slide
    // ended, at z = 3.
    moneyManager->ReturnMoneyToPool(first);
    saved = SavedBills();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].Value, 4);
    EXPECT_FLOAT_EQ(saved[0].WorldPosition.z, 3);
    EXPECT_EQ(saved[1].Value, 3);
    EXPECT_TRUE(moneyManager->IsListed(second));
    EXPECT_TRUE(moneyManager->IsListed(third));
    EXPECT_FALSE(moneyManager->IsListed(first));

    // A listed bill destroyed with its scene drops out at the next change, as a full save would.
    Engine::Runtime::Get().DestroyImmediate(second->gameObject());
    // The destroyed bill's 4 is still stored, because destroying it does not write the list. The
    // spawn of the 6 does, and then it is gone.
    EXPECT_EQ(SavedValues(), (std::vector<int>{4, 3}));
    SpawnBill({12, 0, 0}, 6);
    EXPECT_EQ(SavedValues(), (std::vector<int>{3, 6}));
}

TEST_F(MoneyTest, WithoutAPoolTheManagerRemovesItself) {
    // The reset throws away the world that SetUp built, so the data path, the clock and the save
    // system have to be set up again by hand.
    Engine::Runtime::Get().Reset();
    Engine::Application::SetPersistentDataPath(dataDir);
    Engine::Time::SetRealClock(clock.Source());
    StartSaveSystem();
    Engine::GameObject* go = CreateObject("Money Manager");
    // The manager is added straight to an active object and never given a pool, unlike in
    // StartMoneyManager.
    go->AddComponent<Ostrel::MoneyManager>();
    Frames(2);
    EXPECT_EQ(CountLines(
                  "Money pool object is not found for MoneyManager. Destroying MoneyManager as it won't work "
                  "properly."),
              1);
    EXPECT_EQ(Ostrel::MoneyManager::Instance(), nullptr);
}

// Restoring after a restart: the saved bills go onto the nearest stack within 5 units, or lie loose.
class MoneyRestoreTest : public StationsFixture {
protected:
    // The object stays inactive while its slots are added, so the stack finds them all in place
    // when it is switched on. Slots lie 0.1 apart in height, lowest first.
    Ostrel::CounterMoneyStack* MakeStack(const std::string& stackName, Engine::Vector3 position, int slots) {
        Engine::GameObject* go = CreateObject(stackName, position);
        go->SetActive(false);
        auto* stack = go->AddComponent<Ostrel::CounterMoneyStack>();
        for (int i = 0; i < slots; ++i) {
            Engine::GameObject* slot = Engine::GameObject::Create("Slot", go->transform());
            slot->transform()->localPosition = {0, 0.1f * static_cast<float>(i), 0};
            stack->moneyStackPositions.emplace_back(slot->AddComponent<Ostrel::MoneyStackPosition>());
        }
        go->SetActive(true);
        return stack;
    }
};

TEST_F(MoneyRestoreTest, SavedBillsReturnToTheNearestStackOrLieLoose) {
    const Engine::Quaternion turned = Engine::Quaternion::Euler(0, 90, 0);
    // The records must be in the store before the manager starts, since that is where it finds
    // what to restore.
    store->SetData("moneySaveDatas",
                   Ostrel::MoneySaveDataList{std::vector<Ostrel::MoneySaveData>{
                       {{4, 0, 0}, turned, 10},    // 4 from the first stack, 4.5 from the second
                       {{0, 0, 20}, turned, 7}}}); // 5.5 and more from every stack
    StartMoneyManager();
    auto* near = MakeStack("Near Stack", {0, 0, 0}, 3);
    auto* far = MakeStack("Far Stack", {8.5f, 0, 0}, 3);
    auto* alsoFar = MakeStack("Third Stack", {0, 0, 14.5f}, 3);
    // A tip paid before the restore rewrites the saved list; the saved bills are not lost by it.
    Frame();
    // This bill is listed before the restore runs, which is why its 3 comes first in the final
    // order.
    moneyManager->SpawnMoneyOnWorld({-30, 0, 0}, Engine::Quaternion::Identity(), 3);
    // With the single frame above this stays short of 1.5 s, and the next 0.2 s carries the clock
    // past it.
    RunSeconds(1.4);
    EXPECT_TRUE(near->moneyStackPositions[0]->IsAvailable()) << "nothing before 1.5 s";
    RunSeconds(0.2);

    ASSERT_NE(near->moneyStackPositions[0]->Money(), nullptr);
    EXPECT_EQ(near->moneyStackPositions[0]->Money()->Value, 10);
    // This stack is also within 5 units, at 4.5, but the one at 4 is nearer and wins.
    EXPECT_TRUE(far->moneyStackPositions[0]->IsAvailable());
    EXPECT_TRUE(alsoFar->moneyStackPositions[0]->IsAvailable());
    ASSERT_EQ(moneyManager->spawnedMoneyList.size(), 3u);
    // Index 2 follows the tip and the stacked bill. It belongs to the record at z = 20, which
    // found no stack in reach and so has no parent.
    Money* loose = moneyManager->spawnedMoneyList[2].Get();
    EXPECT_EQ(loose->Value, 7);
    EXPECT_EQ(loose->transform()->parent(), nullptr);
    EXPECT_FLOAT_EQ(loose->transform()->position().z, 20);
    EXPECT_NEAR(loose->transform()->eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(SavedValues(), (std::vector<int>{3, 10, 7}));
}

} // namespace
} // namespace StationsTests
