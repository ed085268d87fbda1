// Payment points: the slice taken per physics step from a player standing still, limited to the balance and
// to the remainder; the offer to a player who cannot pay; zone points unlocking their zone (now or at the
// next start) with experience and the "payment_completed" event; upgrade points raising a room level by level
// and sinking at the last one; conditions; the registry of open prices.
#include "money/StationsFixture.h"

#include "Cafe/CafeConfiguration.h"
#include "Cafe/CafeManager.h"
#include "Currency/CostConfig.h"
#include "Level/IPaymentHandlerRegistry.h"
#include "Level/LevelManager.h"
#include "ObjectPooling/AdRewardPool.h"
#include "ObjectPooling/PoolingManager.h"
#include "PaymentHandler/PaymentHandlerManager.h"
#include "PaymentHandler/UpgradeRoomPaymentHandler.h"
#include "PaymentHandler/ZonePaymentHandler.h"
#include "Room/Room.h"
#include "Room/RoomStyle.h"
#include "SaveUtility/SaveLoad.h"
#include "Zone/PaidUnlockableZone.h"

#include "engine/physics/SphereCollider.h"
#include "engine/services/Haptics.h"
#include "engine/visuals/Animator.h"

#include <memory>

namespace StationsTests {
namespace {

using Engine::Vector3;
using Ostrel::PaymentHandlerBase;
using Ostrel::UpgradeRoomPaymentHandler;
using Ostrel::Zone;
using Ostrel::ZonePaymentHandler;
using Ostrel::CurrencySystem::CostConfig;

// Runs payment points in a small live world and checks what a standing player loses, what gets
// unlocked and what gets logged. BuildWorld sets up the money manager, the price registry, the
// café with its levels, an ad reward pool and a player parked away from the points. A test then
// makes a zone or room, passes it with a price list to MakeZonePoint or MakeUpgradePoint, gives
// money, and lets StandOn and RunSeconds do the paying. The fixture owns the configuration objects
// that components hold by raw pointer, so they must outlive the world.
class PaymentTest : public StationsFixture {
protected:
    void BuildWorld() override {
        StationsFixture::BuildWorld();
        StartMoneyManager();
        registry = CreateObject("Payment Handler Manager")->AddComponent<Ostrel::PaymentHandlerManager>();
        Engine::GameObject* cafeObject = CreateObject("Cafe", {1, 0, 2});
        // The café stays inactive until cafeConfig is assigned, so its components come up with a
        // configuration in place. The pooling manager below follows the same order for its pools.
        cafeObject->SetActive(false);
        cafeConfig = std::make_unique<Ostrel::CafeSystem::CafeConfiguration>();
        cafeConfig->CafeName = "Test Cafe";
        cafeConfig->CafeLevelExpThresholds = {0, 100, 300};
        cafeConfig->CafeLevelUpPrizes = {150, 250};
        cafeObject->AddComponent<Ostrel::CafeSystem::CafeManager>()->cafeConfig = cafeConfig.get();
        levels = cafeObject->AddComponent<Ostrel::LevelSystem::LevelManager>();
        cafeObject->SetActive(true);
        Engine::GameObject* pooling = CreateObject("Pooling Manager");
        pooling->SetActive(false);
        // The pool gets a name but no rewards, so an offer ends in the "No rewards available" log
        // line that OffersMade counts.
        rewards = std::make_unique<Ostrel::Pooling::AdRewardPool>();
        rewards->name = "Ad Rewards";
        pooling->AddComponent<Ostrel::Pooling::PoolingManager>()->pools = {rewards.get()};
        pooling->SetActive(true);
        // The player starts at x = 30, clear of the points the tests place between x = -5 and x =
        // 10, so no payment begins before a test moves the player.
        CreatePlayer({30, 0, 0});
        player->gameObject()->AddComponent<Engine::SphereCollider>()->SetRadius(0.3f);
        player->animator = player->gameObject()->AddComponent<Engine::Animator>();
        Frames(5);
    }
    void TearDown() override {
        // The world goes first: its components still point at the café configuration, the pool,
        // the prices and the room styles freed below.
        StationsFixture::TearDown();
        cafeConfig.reset();
        rewards.reset();
        costs.clear();
        roomStyles.clear();
    }

    // Builds a price list in soft currency, one entry per amount. The fixture keeps ownership;
    // because the vector holds unique_ptrs, the returned pointer stays valid when later calls make
    // the vector grow.
    CostConfig* Costs(std::vector<int> amounts, const std::string& tracking = "") {
        auto config = std::make_unique<CostConfig>();
        config->ProgressionTrackingName = tracking;
        for (int amount : amounts)
            config->Costs.push_back({Ostrel::CurrencySystem::CostType::SoftCurrency, amount});
        costs.push_back(std::move(config));
        return costs.back().get();
    }
    // A zone that shows itself at once, or (hidden) one that waits for a level the café never reaches.
    Zone* MakeZone(const std::string& zoneName, bool hidden = false) {
        auto* zone = CreateObject(zoneName)->AddComponent<Ostrel::PaidUnlockableZone>();
        if (hidden) {
            zone->ZoneUnlockConditions.resize(1);
            zone->ZoneUnlockConditions[0].Type =
                Ostrel::PaymentHandlerCondition::ConditionTypes::IsPlayerLevelEquals;
            // The café configuration has three level thresholds, so level 99 is out of reach and
            // the zone stays hidden until a test calls ChangeState.
            zone->ZoneUnlockConditions[0].TargetObjectRequiredLevel = 99;
        }
        return zone;
    }
    // Creates a point of type T and calls wire before SetActive(true), so prices and targets are
    // set when the point starts up. Three frames then run, and a badly configured point may
    // already have destroyed itself by the return. Tests that expect this ignore the returned
    // pointer and take an Engine::Ref inside wire instead.
    template <class T> T* MakePoint(Vector3 position, const std::function<void(T&)>& wire) {
        Engine::GameObject* go = CreateVolumeObject("Payment Point", position);
        T* point = go->AddComponent<T>();
        point->visualsParent = Engine::GameObject::Create("Visuals", go->transform());
        wire(*point);
        go->SetActive(true);
        Frames(3);
        return point;
    }
    ZonePaymentHandler* MakeZonePoint(Zone* zone, CostConfig* config, int experience = 0) {
        return MakePoint<ZonePaymentHandler>({0, 0, 0}, [&](ZonePaymentHandler& p) {
            p.costConfig = config;
            p.dependentZone = zone;
            p.expBenefits = experience;
        });
    }
    // Teleports the player onto the point and runs one frame so that the entry is noticed. That
    // frame may already take a slice, so tests that count slices set the position themselves and
    // step with Frame(0.02).
    void StandOn(PaymentHandlerBase* point) {
        player->transform()->SetPosition(point->transform()->position());
        Frame();
    }
    // Two frames let the point notice that the player has left, which ends the visit.
    void WalkOff() {
        player->transform()->SetPosition({30, 0, 0});
        Frames(2);
    }
    // Whether the player counts as moving is steered by the animator's MoveSpeed value, not by a
    // change of position, so a teleported player still counts as standing.
    void SetMoving(bool moving) { player->animator->SetFloat("MoveSpeed", moving ? 1.0f : 0.0f); }
    int OffersMade() const {
        // Counts offers through the log: the empty pool writes this line for each request, so the
        // text must match the pool's message exactly.
        return CountLines("No rewards available in the pool for type CompletePayment.");
    }

    Ostrel::PaymentHandlerManager* registry = nullptr;
    Ostrel::LevelSystem::LevelManager* levels = nullptr;
    std::unique_ptr<Ostrel::CafeSystem::CafeConfiguration> cafeConfig;
    std::unique_ptr<Ostrel::Pooling::AdRewardPool> rewards;
    std::vector<std::unique_ptr<CostConfig>> costs;
    std::vector<std::unique_ptr<Ostrel::Styles::RoomStyle>> roomStyles;

    // Builds a room with levels 0 to 2 that belongs to the given zone. It hands over everything in
    // roomStyles, so it is meant to be called once per test; a second call would pass the first
    // room's styles along too.
    Ostrel::RoomSystem::Room* MakeRoom(Zone* zone) {
        for (int level = 0; level < 3; ++level) {
            auto style = std::make_unique<Ostrel::Styles::RoomStyle>();
            style->name = "Level " + std::to_string(level);
            style->RoomLevel = level;
            roomStyles.push_back(std::move(style));
        }
        Engine::GameObject* go = CreateObject("PC Room", {0, 0, 20});
        // Inactive while the zone and styles are filled in, so the room does not start up without
        // them.
        go->SetActive(false);
        auto* room = go->AddComponent<Ostrel::RoomSystem::Room>();
        room->dependentZone = zone;
        for (auto& s : roomStyles)
            room->roomStyles.emplace_back(s.get());
        go->SetActive(true);
        Frames(5);
        return room;
    }
    UpgradeRoomPaymentHandler*
    MakeUpgradePoint(Ostrel::RoomSystem::Room* room, CostConfig* config,
                     std::vector<Ostrel::PaymentHandlerCondition> conditions = {}) {
        // The callback moves the conditions out of the parameter, which works because MakePoint
        // calls wire a single time.
        return MakePoint<UpgradeRoomPaymentHandler>({0, 0, 0}, [&](UpgradeRoomPaymentHandler& p) {
            p.attachedRoom = room;
            p.costConfig = config;
            p.upgradeConditions = std::move(conditions);
        });
    }
};

TEST_F(PaymentTest, EachStepTakesAShareOfThePriceOfAtLeastOne) {
    struct Case {
        int price;
        int perStep;
    };
    // The expected slices are 1.2% of the price per 0.02 s step, rounded down: 1000 gives 12 and
    // 5000 gives 60. A price of 100 gives 1.2, so 1, while 50 gives 0.6 and is raised to 1, as
    // otherwise a cheap point would never be paid off.
    for (Case c : {Case{1000, 12}, Case{100, 1}, Case{50, 1}, Case{5000, 60}}) {
        ZonePaymentHandler probe;
        probe.requiredCost = c.price;
        EXPECT_EQ(probe.PaymentStepAmount(0.02f), c.perStep) << "price " << c.price;
    }
}

TEST_F(PaymentTest, AStandingPlayerPaysSliceBySliceAndTheZoneUnlocks) {
    Zone* zone = MakeZone("PC Zone");
    ZonePaymentHandler* point = MakeZonePoint(zone, Costs({1000}, "pc_zone"), 60);
    ASSERT_EQ(zone->State(), Ostrel::ZoneState::VisibleButLocked);
    ASSERT_TRUE(point->IsEnabled());
    EXPECT_EQ(registry->GetRemainingPrices(), std::vector<int>{1000});
    GiveSoft(1500);
    const int tapsBefore = Engine::Haptics::TapCounts().light;

    player->transform()->SetPosition({0, 0, 0});
    Frame(0.02); // the player enters
    // Whether the entering frame already takes a slice is left open, so the next check compares
    // against this value instead of assuming zero.
    const int entered = point->paidCost;
    Frame(0.02); // one physics step inside
    EXPECT_EQ(point->paidCost - entered, 12);
    EXPECT_EQ(Soft(), 1500 - point->paidCost);
    // One light tap per slice: with slices of 12, the amount paid divided by 12 is the number of
    // slices so far.
    EXPECT_EQ(Engine::Haptics::TapCounts().light - tapsBefore, point->paidCost / 12);

    // At 12 per step, 83 slices make 996 and an 84th takes the last 4. That is 1.68 s of steps, so
    // 1.7 s is just enough.
    RunSeconds(1.7);
    EXPECT_EQ(point->paidCost, 1000);
    EXPECT_EQ(Soft(), 500);
    EXPECT_EQ(zone->State(), Ostrel::ZoneState::Unlocked);
    EXPECT_EQ(levels->GetTotalExperience(), 60);
    // The event is built from the café's name, a fixed middle part, and "unlock_" followed by the
    // price list's tracking name.
    auto events = Progressions("Test Cafe");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].parts,
              (std::vector<std::string>{"Test Cafe", "payment_completed", "unlock_pc_zone"}));
    EXPECT_TRUE(point->IsEnabled()) << "a paid point keeps showing 0";
    RunSeconds(0.5);
    EXPECT_EQ(Soft(), 500) << "and ignores the player";
    // Reads the record back through the save system under the point's own key, so this checks what
    // was stored and not the component's memory.
    auto saved = Ostrel::SaveUtility::SaveLoad::LoadDataSync<Ostrel::PaymentHandlerData>(point->GetSaveKey());
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, (Ostrel::PaymentHandlerData{1000, 1000}));
}

TEST_F(PaymentTest, TheSliceIsLimitedToTheRemainderAndTheBalance) {
    ZonePaymentHandler* point = MakeZonePoint(MakeZone("Zone"), Costs({1000}));
    // Setting the paid amount directly leaves 5 to pay, less than the normal slice of 12. The
    // player must lose 5 and keep 95 of the 100.
    point->paidCost = 995;
    GiveSoft(100);
    player->transform()->SetPosition({0, 0, 0});
    Frame(0.02);
    Frame(0.02);
    EXPECT_EQ(point->paidCost, 1000) << "5 remained";
    EXPECT_EQ(Soft(), 95);

    ZonePaymentHandler* other = MakePoint<ZonePaymentHandler>({10, 0, 0}, [&](ZonePaymentHandler& p) {
        p.costConfig = Costs({1000});
        p.dependentZone = MakeZone("Other Zone");
    });
    // Takes the balance from 95 down to 7, below the slice of 12. The point must take those 7 and
    // leave the balance at zero, not skip the payment or go negative.
    currency->RemoveSoftCurrency(88); // 7 left
    player->transform()->SetPosition({10, 0, 0});
    Frame(0.02);
    Frame(0.02);
    EXPECT_EQ(other->paidCost, 7);
    EXPECT_EQ(Soft(), 0);
}

TEST_F(PaymentTest, AMovingPlayerPaysNothing) {
    ZonePaymentHandler* point = MakeZonePoint(MakeZone("Zone"), Costs({100}));
    GiveSoft(500);
    SetMoving(true);
    // The player is inside the point but counts as moving, so half a second passes without a
    // payment.
    StandOn(point);
    RunSeconds(0.5);
    EXPECT_EQ(point->paidCost, 0);
    SetMoving(false);
    // Paying starts on the first step after the player stops, with no need to leave and enter
    // again. A price of 100 gives a slice of 1.
    Frame(0.02);
    EXPECT_EQ(point->paidCost, 1);
}

TEST_F(PaymentTest, APlayerWhoCannotPayGetsOneOfferPerVisit) {
    ZonePaymentHandler* point = MakeZonePoint(MakeZone("Zone"), Costs({250}));
    // No money was given, so the balance is empty. Half a second covers many physics steps, yet
    // one offer is expected.
    StandOn(point);
    RunSeconds(0.5);
    EXPECT_TRUE(point->isAdRewardOffered);
    EXPECT_EQ(OffersMade(), 1);
    WalkOff();
    // Leaving clears the flag, and that is what allows the second offer on the next visit.
    EXPECT_FALSE(point->isAdRewardOffered);
    StandOn(point);
    RunSeconds(0.2);
    EXPECT_EQ(OffersMade(), 2);
    EXPECT_EQ(point->paidCost, 0);
}

TEST_F(PaymentTest, AZonePaidInAnEarlierRunUnlocksAtOnceAndStaysHidden) {
    Zone* zone = MakeZone("PC Zone");
    ZonePaymentHandler* point = MakeZonePoint(zone, Costs({100}));
    GiveSoft(100);
    StandOn(point);
    // A price of 100 goes at 1 per step and needs 100 steps, or 2 s; the extra half second is
    // slack.
    RunSeconds(2.5);
    ASSERT_EQ(zone->State(), Ostrel::ZoneState::Unlocked);

    RestartWorld();
    // Zone and point are new objects with the same name, position and price as before, so the
    // finished payment can be known only from saved data. The pointers from before the restart are
    // not used again.
    Zone* again = MakeZone("PC Zone");
    ZonePaymentHandler* restored = MakeZonePoint(again, Costs({100}));
    EXPECT_EQ(again->State(), Ostrel::ZoneState::Unlocked);
    EXPECT_FALSE(restored->IsEnabled());
    EXPECT_EQ(restored->GetRemainingPrice(), 0);
}

TEST_F(PaymentTest, AHiddenZonesPointShowsNothingAndTakesNoMoneyUntilTheZoneIsVisible) {
    Zone* zone = MakeZone("Hidden Zone", true);
    ZonePaymentHandler* point = MakeZonePoint(zone, Costs({100}));
    EXPECT_FALSE(point->IsEnabled());
    GiveSoft(100);
    StandOn(point);
    // Long enough to pay the full 100 at 1 per step, so an untouched balance shows that the point
    // was not taking money, rather than that time ran out.
    RunSeconds(2.5);
    EXPECT_EQ(point->GetRemainingPrice(), 100);
    EXPECT_EQ(Soft(), 100);
    point->TogglePaymentHandler(true);
    EXPECT_FALSE(point->IsEnabled()) << "cannot be switched on while its zone is hidden";

    // Sets the state directly, bypassing the level condition. The player is still standing on the
    // point, so payment must begin without a new entry.
    zone->ChangeState("VisibleButLocked");
    Frame();
    EXPECT_TRUE(point->IsEnabled());
    RunSeconds(2.5);
    EXPECT_EQ(point->GetRemainingPrice(), 0);
    EXPECT_EQ(zone->State(), Ostrel::ZoneState::Unlocked);
    EXPECT_EQ(Soft(), 0);
}

TEST_F(PaymentTest, AZonePointWithoutItsConfigurationOrZoneRemovesItself) {
    // Both remove themselves before their first frames are over.
    Engine::Ref<Engine::GameObject> first, second;
    // The first point lacks a price list and the second lacks a zone, so each triggers a different
    // message. The references turn false once their objects are destroyed.
    MakePoint<ZonePaymentHandler>({5, 0, 0}, [&](ZonePaymentHandler& p) {
        p.dependentZone = MakeZone("Z");
        first = p.gameObject();
    });
    MakePoint<ZonePaymentHandler>({-5, 0, 0}, [&](ZonePaymentHandler& p) {
        p.costConfig = Costs({10});
        second = p.gameObject();
    });
    Frame();
    EXPECT_EQ(CountLines("Zone cost configuration is not defined! Destroying payment handler."), 1);
    EXPECT_EQ(CountLines("Dependent zone is not defined! Destroying payment handler."), 1);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    // A point that removes itself must not leave a price behind in the registry.
    EXPECT_TRUE(registry->GetRemainingPrices().empty());
}

// Upgrade points raise a room: costs 1 and 2 are the upgrades from levels 0 and 1.
using UpgradePointTest = PaymentTest;

TEST_F(UpgradePointTest, ARoomIsUpgradedLevelByLevelAndThePointSinksAtTheLast) {
    Zone* zone = MakeZone("PC Zone");
    zone->ChangeState("Unlocked");
    auto* room = MakeRoom(zone);
    // The entry read is the current level plus one: level 0 costs 100 and level 1 costs 250. The
    // 999 would show up in the checks if entry 0 were ever charged.
    auto* point = MakeUpgradePoint(room, Costs({999, 100, 250}, "pc_room"));
    EXPECT_EQ(point->requiredCost, 100) << "entry 0 is not read by upgrade points";
    GiveSoft(1000);
    StandOn(point);
    // 100 at 1 per step takes 2 s. The run stops there so that the checks see the first upgrade
    // done and none of the 250 taken yet.
    RunSeconds(2.0);
    EXPECT_EQ(room->CurrentLevel(), 1);
    EXPECT_EQ(point->requiredCost, 250);
    EXPECT_EQ(Soft(), 900);
    // The second upgrade costs 250 at 3 per step, about 84 steps, and then the point sinks. The
    // loop waits for the sinking, with a cap of 300 frames so that a failure cannot hang the test.
    for (int i = 0; i < 300 && point->transform()->position().y > -9.0f; ++i)
        Frame();
    EXPECT_EQ(room->CurrentLevel(), 2);
    EXPECT_EQ(Soft(), 650);
    EXPECT_LT(point->transform()->position().y, -9.0f) << "sunk at the last level";
    Engine::Ref<Engine::GameObject> object(point->gameObject());
    // The sunk object lives on for a while: it is still there after 4.8 s and gone 0.3 s later,
    // which places its removal about 5 s after the sinking.
    RunSeconds(4.8);
    EXPECT_TRUE(object);
    RunSeconds(0.3);
    EXPECT_FALSE(object);
    auto events = Progressions("Test Cafe");
    ASSERT_EQ(events.size(), 2u);
    // The levels in event names count from one, so a room whose CurrentLevel has become 1 is
    // reported as "level2".
    EXPECT_EQ(events[0].parts[2], "upgrade_pc_room_to_level2");
    EXPECT_EQ(events[1].parts[2], "upgrade_pc_room_to_level3");
}

TEST_F(UpgradePointTest, AnUpgradeWaitsForItsConditions) {
    Zone* zone = MakeZone("PC Zone");
    zone->ChangeState("Unlocked");
    auto* room = MakeRoom(zone);
    Zone* gate = MakeZone("Gate Zone", true);
    Ostrel::PaymentHandlerCondition condition;
    // Ties the condition to reaching level 1, the upgrade a level 0 room is offered first. The
    // hidden gate zone keeps it unmet until its state is changed below.
    condition.TargetLevel = 1;
    condition.Type = Ostrel::PaymentHandlerCondition::ConditionTypes::IsTargetUnlocked;
    condition.TargetObject = gate->gameObject();
    auto* point = MakeUpgradePoint(room, Costs({0, 100, 250}), {condition});
    EXPECT_FALSE(point->IsEnabled());
    gate->ChangeState("Unlocked");
    Frame();
    EXPECT_TRUE(point->IsEnabled());
    EXPECT_EQ(point->requiredCost, 100);
}

TEST_F(UpgradePointTest, ALockedRoomsUpgradePointShowsOnlyOnceItsZoneIsUnlocked) {
    Zone* zone = MakeZone("PC Zone", true);
    auto* room = MakeRoom(zone);
    auto* point = MakeUpgradePoint(room, Costs({0, 100, 250}));
    GiveSoft(1000);
    // The player stays here for the whole test, so the state changes alone decide when payment
    // begins.
    StandOn(point);
    RunSeconds(2.0);
    EXPECT_FALSE(point->IsEnabled());
    EXPECT_EQ(Soft(), 1000);
    EXPECT_EQ(room->CurrentLevel(), 0);
    zone->ChangeState("VisibleButLocked");
    RunSeconds(0.5);
    EXPECT_FALSE(point->IsEnabled()) << "a room that is for sale is not upgraded yet";
    zone->ChangeState("Unlocked");
    RunSeconds(2.5);
    // The first upgrade takes 2 s of the 2.5 s, and the rest may already go towards the second.
    // That is why level and balance are checked as bounds and not as exact values.
    EXPECT_GE(room->CurrentLevel(), 1);
    EXPECT_LE(Soft(), 900);
}

TEST_F(UpgradePointTest, AnUpgradePointWithoutPricesIsAnErrorAndRemovesItself) {
    Zone* zone = MakeZone("PC Zone");
    zone->ChangeState("Unlocked");
    auto* room = MakeRoom(zone);
    // A missing list and an empty one must be treated alike. The cast gives both entries the same
    // type, which the braced list in this loop needs.
    for (CostConfig* config : {static_cast<CostConfig*>(nullptr), Costs({})}) {
        Engine::Ref<Engine::GameObject> object;
        MakePoint<UpgradeRoomPaymentHandler>({0, 0, 0}, [&](UpgradeRoomPaymentHandler& p) {
            p.attachedRoom = room;
            p.costConfig = config;
            object = p.gameObject();
        });
        EXPECT_FALSE(object);
    }
    EXPECT_EQ(CountLines("Cost is not defined! Destroying upgradable payment handler."), 2);
    // An empty price list must not be mistaken for a room that has run out of upgrades, which has
    // a message of its own.
    EXPECT_EQ(CountLines("Upgradable reached max level. Destroying upgrade payment handler."), 0);
}

TEST_F(UpgradePointTest, AnUpgradePointAtTheLastLevelRemovesItselfAtOnce) {
    Zone* zone = MakeZone("PC Zone");
    zone->ChangeState("Unlocked");
    auto* room = MakeRoom(zone);
    Engine::Ref<Engine::GameObject> object;
    MakePoint<UpgradeRoomPaymentHandler>({0, 0, 0}, [&](UpgradeRoomPaymentHandler& p) {
        p.attachedRoom = room;
        // The list has entry 0 but no entry 1, so there is no price for leaving level 0. The point
        // counts that as the last level, although the room has styles up to level 2.
        p.costConfig = Costs({0});
        object = p.gameObject();
    });
    EXPECT_EQ(CountLines("Upgradable reached max level. Destroying upgrade payment handler."), 1);
    EXPECT_FALSE(object);
}

} // namespace
} // namespace StationsTests
