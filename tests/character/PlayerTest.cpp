/*
 * Exercises the Player's own rules: where it starts, what it picks up by touch, what it gives up
 * to stations, and how cleaning, repair, seating and the hoverboard change it. Cases usually call
 * the player's handlers directly instead of walking it into things, then check the carried list,
 * the currency balance, the animator's parameters and the events raised. Several of the player's
 * checks read the MoveSpeed float from the animator, so cases set that float to stand for walking
 * or standing still. An Engine::Ref that turns false is how a case sees that an object was
 * destroyed.
 */
#include "CharacterFixture.h"
#include "WorkPlaceFakes.h"

#include "Money/Money.h"

#include "engine/core/Random.h"
#include "engine/physics/SphereCollider.h"
#include "engine/services/Haptics.h"

namespace CharacterTests {
namespace {

using Engine::Vector3;
using Ostrel::Money;

class PlayerTest : public CharacterFixture {
protected:
    // An item touching the player (its collider entering the player's volume).
    void Touch(Engine::Component* item) {
        // Calls the trigger handler directly, so the item can lie far from the player and no
        // physics step is needed. Items from MakeItem have no collider, and the handler needs one,
        // so a sphere is added for them.
        auto* collider = item->GetComponent<Engine::Collider>();
        if (!collider) collider = item->gameObject()->AddComponent<Engine::SphereCollider>();
        player->OnTriggerEnter(*collider);
    }
    Money* MakeBill(int value) {
        // Far from the player, so that the bill is collected only when a case touches it.
        Engine::GameObject* go = CreateObject("Bill", {20, 0.5f, 20});
        auto* bill = go->AddComponent<Money>();
        bill->SetValue(value);
        go->AddComponent<Engine::BoxCollider>()->SetIsTrigger(true);
        return bill;
    }
    // Picks up by direct call, which is not held to the three items that a touch allows.
    void Carry(int count, CollectableObjectType type = CollectableObjectType::Coffee) {
        for (int i = 0; i < count; ++i)
            player->PickUpCollectableObject(MakeItem("Carried " + std::to_string(i), type));
    }
    int Balance() const { return currency->GetSoftCurrencyBalance(); }
};

TEST_F(PlayerTest, StartsAtTheFirstSpawnPointOfTwoAndAtTheOnlyOne) {
    Engine::Transform* a = MakePoint("A", {3, 1, 4});
    Engine::Transform* b = MakePoint("B", {-6, 1, 2});
    // Several seeds, because a choice that depended on the random state could land on the first
    // point by luck with a single one.
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        Engine::Random::InitState(seed);
        Player* p = MakePlayer({}, [&](Player& pl) { pl.spawnPoints = {a, b}; });
        EXPECT_EQ(p->transform()->position(), a->position()) << "seed " << seed;
        Engine::Object::Destroy(p->gameObject());
        // The frame completes the destruction before the next player is made. Otherwise the new
        // one could wake as a second player while the old one was still the instance.
        Frame();
    }
    Player* p = MakePlayer({}, [&](Player& pl) { pl.spawnPoints = {b}; });
    EXPECT_EQ(p->transform()->position(), b->position());
}

TEST_F(PlayerTest, TheFirstPlayerStaysTheInstanceAndALaterOneIsLeftAlone) {
    Player* first = MakePlayer();
    Engine::GameObject* other = CreateObject("Second Player");
    Engine::Ref<Player> second(other->AddComponent<Player>());
    Frame();
    EXPECT_EQ(Player::Instance(), first);
    // The later player must neither take over the instance nor be destroyed for being a duplicate;
    // the Ref would turn false if it were.
    EXPECT_TRUE(second);
}

TEST_F(PlayerTest, StartUpPlacementEndsOnTheSpawnPointInsteadOfOvershootingIt) {
    MakePlayer();
    WaitUntilReady();
    player->MovePlayerToPosition({5, 1, -4}, 100);
    const Vector3 at = player->transform()->position();
    // Height is left out of the comparison, since only the place on the floor is of interest here.
    EXPECT_NEAR(at.x, 5, 1e-3f);
    EXPECT_NEAR(at.z, -4, 1e-3f);
}

TEST_F(PlayerTest, ATouchedBillIsCreditedOnceWithATapAndTheEvent) {
    MakePlayer();
    int collected = 0;
    player->OnPlayerCollectedMoney.Subscribe([&](Money* m) { collected += m->Value; });
    const int before = Balance();
    // Tap counts are shared by the whole process, so the case compares with the count before the
    // touch, not with a fixed number.
    const int taps = Engine::Haptics::TapCounts().light;
    Money* bill = MakeBill(10);
    Touch(bill);
    // The second touch by the same bill must add nothing: 10 and not 20, and one tap and not two.
    Touch(bill);
    EXPECT_EQ(Balance(), before + 10);
    EXPECT_EQ(collected, 10);
    EXPECT_EQ(Engine::Haptics::TapCounts().light, taps + 1);
    EXPECT_FALSE(bill->gameObject()->activeSelf()); // no money manager here: the bill is put away
    EXPECT_TRUE(player->CollectedObjects().empty());
}

TEST_F(PlayerTest, TouchPickUpStopsAtThreeItemsWhileBillsAreStillCredited) {
    MakePlayer();
    Carry(2);
    CollectableObject* third = MakeItem("Third", CollectableObjectType::Game_CD);
    Touch(third);
    EXPECT_TRUE(third->IsCollected);
    ASSERT_EQ(player->CollectedObjects().size(), 3u);

    // Three items are carried by now, so this touch is refused and the item stays loose for later.
    // Bills are not carried, so the limit does not hold them back.
    CollectableObject* fourth = MakeItem("Fourth", CollectableObjectType::Game_CD);
    Touch(fourth);
    EXPECT_FALSE(fourth->IsCollected);
    EXPECT_EQ(player->CollectedObjects().size(), 3u);

    const int before = Balance();
    Touch(MakeBill(25));
    EXPECT_EQ(Balance(), before + 25);
}

TEST_F(PlayerTest, TouchesThatAreNotLooseItemsAreIgnored) {
    MakePlayer();
    Engine::GameObject* wall = CreateObject("Wall");
    Touch(wall->AddComponent<Engine::BoxCollider>());
    CollectableObject* taken = MakeItem("Taken", CollectableObjectType::Coffee);
    // An item already marked as collected belongs to some carrier, and a touch must not take it
    // away.
    taken->IsCollected = true;
    Touch(taken);
    EXPECT_TRUE(player->CollectedObjects().empty());
}

TEST_F(PlayerTest, APickUpPutsTheItemUnderTheCarryObjectAndAnnouncesIt) {
    Engine::Transform* carry = nullptr;
    // The carry object has to be assigned in the setup, before the player wakes. It can only be
    // parented once MakePlayer has returned the finished player.
    MakePlayer({}, [&](Player& p) {
        carry = CreateObject("Carry", {0, 0, 0})->transform();
        p.collectedObjectsParent = carry;
    });
    carry->SetParent(player->transform());
    CollectableObject* picked = nullptr;
    player->OnPlayerPickUpCollectable.Subscribe([&](CollectableObject* item) { picked = item; });
    const int taps = Engine::Haptics::TapCounts().light;
    CollectableObject* disc = MakeItem("Disc", CollectableObjectType::Game_CD);
    player->PickUpCollectableObject(disc);
    EXPECT_EQ(picked, disc);
    EXPECT_TRUE(disc->IsCollected);
    EXPECT_EQ(disc->transform()->parent(), carry);
    // The item was made at (10, 0.5, 10). A local position of zero shows that it was moved to the
    // carry object and did not keep its place in the world.
    EXPECT_EQ(disc->transform()->localPosition, (Vector3{0, 0, 0}));
    EXPECT_EQ(Engine::Haptics::TapCounts().light, taps + 1);
}

TEST_F(PlayerTest, WhileCleaningNothingIsPickedUpAndTheBroomIsOut) {
    Engine::GameObject* broom = CreateObject("Broom");
    broom->SetActive(false);
    MakePlayer({}, [&](Player& p) { p.CleaningBroom = broom; });
    auto* station = CreateObject("Station")->AddComponent<FakeCleanable>();

    EXPECT_TRUE(player->IsAvailableToClean(station));
    player->HandleCleaningStarted(station);
    EXPECT_TRUE(player->IsCleaning);
    EXPECT_EQ(player->CleanableTarget(), station);
    EXPECT_TRUE(animator->GetBool("Sweep"));
    EXPECT_TRUE(broom->activeSelf());
    EXPECT_FALSE(player->IsAvailableToClean(station)); // already has a target
    // The player carries nothing and the limit is 5, so the refusal comes from the cleaning and
    // not from a full load.
    EXPECT_FALSE(player->IsAvailableToCollectObject(5));

    CollectableObject* cup = MakeItem("Cup", CollectableObjectType::Coffee);
    Touch(cup);
    EXPECT_FALSE(cup->IsCollected);

    player->HandleCleaningCompleted(station);
    EXPECT_FALSE(player->IsCleaning);
    EXPECT_EQ(player->CleanableTarget(), nullptr);
    EXPECT_FALSE(animator->GetBool("Sweep"));
    EXPECT_FALSE(broom->activeSelf());
    EXPECT_TRUE(player->IsAvailableToCollectObject(5));
}

TEST_F(PlayerTest, CollectingAndDroppingNeedThePlayerToStandStill) {
    MakePlayer();
    Carry(2);
    struct Case {
        float moveSpeed;
        int limit;
        bool collect;
        bool drop;
    };
    // Two items are carried. A limit of 3 leaves room for one more, a limit of 2 is already
    // reached but does not stop a drop, and a speed of just 0.01 blocks both.
    const Case cases[] = {{0, 3, true, true}, {0, 2, false, true}, {0.01f, 3, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "move speed " << c.moveSpeed << ", limit " << c.limit);
        // No frame runs between this and the checks, so the movement cannot overwrite the value.
        animator->SetFloat("MoveSpeed", c.moveSpeed);
        EXPECT_EQ(player->IsAvailableToCollectObject(c.limit), c.collect);
        EXPECT_EQ(player->IsAvailableToDropObject(), c.drop);
    }
    // Nothing can start the player's repair mode, so it never offers to repair.
    EXPECT_FALSE(player->IsAvailableToRepair());
}

TEST_F(PlayerTest, CarriedItemsStackAtTheCollectPointByTheirOffsets) {
    Engine::Transform* point = nullptr;
    MakePlayer({}, [&](Player& p) {
        point = CreateObject("Collect Point", {0, 1.5f, 0.8f})->transform();
        p.collectPoint = point;
    });
    point->SetParent(player->transform());
    CollectableObject* first = MakeItem("First", CollectableObjectType::VendingMachineBox);
    CollectableObject* second = MakeItem("Second", CollectableObjectType::VendingMachineBox);
    for (CollectableObject* item : {first, second}) {
        item->ObjectOffset = 0.5f;
        item->ObjectSize = {0.4f, 0.4f, 0.4f};
        player->PickUpCollectableObject(item);
    }
    // Time for the items to travel from where they were made to their places in the stack.
    RunSeconds(1.5);
    const Vector3 base = point->position();
    const Vector3 a = first->transform()->position(), b = second->transform()->position();
    // The first item sits on the collect point itself, and the second one offset of 0.5 above it.
    EXPECT_NEAR(Vector3::Distance(a, base), 0, 1e-3f);
    EXPECT_NEAR(b.y - a.y, 0.5f, 1e-3f);
    EXPECT_NEAR(b.x - a.x, 0, 1e-3f);
    EXPECT_NEAR(second->transform()->localScale.x, 0.4f, 1e-3f);
    EXPECT_TRUE(animator->GetBool("Carry"));

    Engine::Ref<CollectableObject> firstRef(first);
    // The item picked up first is given up first, and it is destroyed, not put down. The frame
    // lets the destruction finish before the reference is read.
    player->DropCollectableObject();
    Frame();
    EXPECT_FALSE(firstRef);
    ASSERT_EQ(player->CollectedObjects().size(), 1u);
    player->DropCollectableObject();
    // The Carry flag follows the carried list in a later frame, not within the drop call itself.
    RunSeconds(0.1);
    EXPECT_TRUE(player->CollectedObjects().empty());
    EXPECT_FALSE(animator->GetBool("Carry"));
    player->DropCollectableObject(); // nothing left: no effect
}

TEST_F(PlayerTest, DiscDeliveryTakesOnlyDiscsOfTheOrderedGame) {
    MakePlayer();
    // A stock box and a coffee cup whose values happen to equal the order must not pass for discs.
    CollectableObject* box = MakeItem("Box", CollectableObjectType::VendingMachineBox, 1);
    CollectableObject* cup = MakeItem("Cup", CollectableObjectType::Coffee, 2);
    CollectableObject* disc0 = MakeItem("Disc 0", CollectableObjectType::Game_CD, 0);
    CollectableObject* disc2 = MakeItem("Disc 2", CollectableObjectType::Game_CD, 2);
    for (CollectableObject* item : {box, cup, disc0, disc2})
        player->PickUpCollectableObject(item);
    auto* station = CreateObject("Console")->AddComponent<FakeGameStation>();

    // The box has the value 1 and is still refused, because the type is checked along with the
    // value. Game 2 is met by its disc and not by the cup of the same value, and game 0 by a disc
    // whose value is zero.
    EXPECT_FALSE(player->IsAvailableToDeliverCd(1, station));
    EXPECT_TRUE(player->IsAvailableToDeliverCd(2, station));
    EXPECT_TRUE(player->IsAvailableToDeliverCd(0, station));

    Engine::Ref<CollectableObject> disc2Ref(disc2), cupRef(cup), boxRef(box);
    station->orderedGame = 2;
    player->HandleCdDelivered(station);
    station->orderedGame = 1;
    player->HandleCdDelivered(station); // no disc of game 1: nothing is given up
    Frame();
    EXPECT_FALSE(disc2Ref);
    EXPECT_TRUE(cupRef);
    EXPECT_TRUE(boxRef);
    // Four items less the delivered disc of game 2 leaves the box, the cup and the disc of game 0.
    EXPECT_EQ(player->CollectedObjects().size(), 3u);
    // Without a value the search accepts a disc of any game; with one, only that game's disc
    // counts.
    EXPECT_EQ(player->HasCollectableObject(CollectableObjectType::Game_CD), disc0);
    EXPECT_EQ(player->HasCollectableObject(CollectableObjectType::Game_CD, 2), nullptr);
}

TEST_F(PlayerTest, RestockingGivesUpTheLastStockBox) {
    MakePlayer();
    EXPECT_FALSE(player->IsAvailableToDeliverStock());
    CollectableObject* first = MakeItem("Box 1", CollectableObjectType::VendingMachineBox);
    CollectableObject* cup = MakeItem("Cup", CollectableObjectType::Coffee);
    CollectableObject* last = MakeItem("Box 2", CollectableObjectType::VendingMachineBox);
    for (CollectableObject* item : {first, cup, last})
        player->PickUpCollectableObject(item);
    // Set by hand, so that there is an animation for the completed restocking to switch off.
    animator->SetBool("RestockVending", true);
    EXPECT_TRUE(player->IsAvailableToDeliverStock());
    Engine::Ref<CollectableObject> firstRef(first), lastRef(last);
    player->HandleRestockingCompleted(nullptr);
    Frame();
    // The box picked up last goes and the earlier one stays, the reverse of DropCollectableObject,
    // which starts from the first item.
    EXPECT_FALSE(lastRef);
    EXPECT_TRUE(firstRef);
    EXPECT_FALSE(animator->GetBool("RestockVending"));
}

TEST_F(PlayerTest, TheCashierSeatTurnsThePlayerOnlyWhileItBarelyMoves) {
    MakePlayer();
    const struct {
        float moveSpeed;
        bool turned;
    } cases[] = {{0, true}, {0.9f, true}, {1, false}, {5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moveSpeed);
        // Undoes the turn of the previous case, so that a case without a turn cannot pass or fail
        // on what came before it.
        player->transform()->SetRotation(Engine::Quaternion::Identity());
        animator->SetFloat("MoveSpeed", c.moveSpeed);
        player->HandleCashierSit({4, 0, 4});
        // The limit lies at 1 and is exclusive: 0.9 still turns and 1 does not. The turn ends at a
        // heading of 180 and does not face the given point, which would be 45 from here.
        EXPECT_NEAR(player->transform()->eulerAngles().y, c.turned ? 180 : 0, 1e-3f);
    }
}

TEST_F(PlayerTest, RepairShowsTheToolsAndTheRepairAnimation) {
    Engine::GameObject* wrench = CreateObject("Wrench");
    Engine::GameObject* toolBox = CreateObject("Tool Box");
    wrench->SetActive(false);
    toolBox->SetActive(false);
    MakePlayer({}, [&](Player& p) {
        p.Wrench = wrench;
        p.ToolBox = toolBox;
    });
    // Tools and animation are switched by the start and completion handlers themselves; no frame
    // is needed in between.
    player->HandleRepairStarted();
    EXPECT_TRUE(wrench->activeSelf() && toolBox->activeSelf());
    EXPECT_TRUE(animator->GetBool("Repair"));
    player->HandleRepairCompleted(nullptr);
    EXPECT_FALSE(wrench->activeSelf() || toolBox->activeSelf());
    EXPECT_FALSE(animator->GetBool("Repair"));
}

TEST_F(PlayerTest, ATimedHoverboardDoublesTheSpeedUntilItsLifetimeRunsOutCountedFromTheFirstGrant) {
    Engine::GameObject* board = CreateObject("Hoverboard");
    board->SetActive(false);
    MakePlayer({}, [&](Player& p) { p.Hoverboard = board; });
    int changes = 0;
    player->OnVehicleStateChanged.Subscribe([&] { ++changes; });

    player->SetTemporaryVehicleState(true, 2);
    EXPECT_FLOAT_EQ(movement->moveSpeed, 10);
    // The speed changes in the call itself, while the board, the animation and the controller's
    // height are checked after a few frames.
    RunSeconds(0.1);
    EXPECT_TRUE(board->activeSelf());
    EXPECT_TRUE(animator->GetBool("Skateboarding"));
    EXPECT_FLOAT_EQ(controller->height(), 4);

    RunSeconds(0.9);
    // The count stands at 1 second here and runs on towards the new limit of 3. After 2.7 seconds
    // the board is still active, which the old limit of 2 would not allow, and after 3.1 it has
    // ended, which a restarted count would put off until 4.
    player->SetTemporaryVehicleState(true, 3); // a new grant replaces the lifetime; the count goes on
    RunSeconds(1.7);
    EXPECT_TRUE(player->IsVehicleActive);
    RunSeconds(0.4);
    EXPECT_FALSE(player->IsVehicleActive);
    EXPECT_FLOAT_EQ(movement->moveSpeed, 5);
    EXPECT_EQ(player->temporaryVehicleTimer, 0);
    // Both grants and the expiry raise the event, so it also fires when a grant finds the vehicle
    // already active.
    EXPECT_EQ(changes, 3);
    RunSeconds(0.1);
    EXPECT_FALSE(board->activeSelf());
    EXPECT_FALSE(animator->GetBool("Skateboarding"));
    EXPECT_FLOAT_EQ(controller->height(), 2);
}

TEST_F(PlayerTest, EndingAGrantByHandKeepsTheTimerForTheNextGrant) {
    MakePlayer();
    player->SetTemporaryVehicleState(true, 5);
    RunSeconds(1);
    player->SetTemporaryVehicleState(false, 0);
    EXPECT_FALSE(player->IsVehicleActive);
    // Ending the grant by hand leaves the counted second in place, whereas running out sets the
    // timer to 0.
    EXPECT_NEAR(player->temporaryVehicleTimer, 1, 0.05f);
    player->SetVehicleState(true); // the developer panel's board has no time limit
    // Longer than the earlier grant of 5 seconds, so a limit left over from it would have ended
    // the ride by now.
    RunSeconds(6);
    EXPECT_TRUE(player->IsVehicleActive);
}

} // namespace
} // namespace CharacterTests
