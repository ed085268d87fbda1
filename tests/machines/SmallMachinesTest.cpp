// The coffee machine's brewing, mining rigs' payments and bursts (and their bills on the mining stack), the
// item spawner, the trash bin and the disc pick-up points.
#include "machines/MachinesFixture.h"

#include "Machines/CdSpawnerPoint.h"
#include "Machines/CoffeeMachine.h"
#include "Machines/CollectableObjectSpawner.h"
#include "Machines/MiningRig.h"
#include "Machines/Trash.h"
#include "Money/MiningMoneyStack.h"

#include "engine/content/Assets.h"
#include "engine/ui/Image.h"

namespace MachinesTests {
namespace {

using Ostrel::MiningRig;

// Fixture for the machines that run on timers without customers. The tests lean on the timing the
// components have by default and check just before and just after a limit. Amounts paid by any rig
// from MakeRig gather in one list, payments, in the order they were paid.
class SmallMachinesTest : public MachinesFixture {
protected:
    Engine::Image* MakeImage(Engine::GameObject* parent) {
        return Engine::GameObject::Create("Image", parent->transform())->AddComponent<Engine::Image>();
    }
    // Each rig subscribes the same list, so a test with several rigs has to clear it or destroy
    // the old rig to tell their payments apart.
    MiningRig* MakeRig(Vector3 at = {0, 0, 10}) {
        auto* rig = CreateObject("Rig", at)->AddComponent<MiningRig>();
        rig->OnMoneyGenerated.Subscribe(
            [this](Engine::Transform*, int amount) { payments.push_back(amount); });
        return rig;
    }
    // The object is active from the beginning, unlike a machine from MakeMachine, so callers set
    // the component's fields before they run the first frame.
    template <class T> T* MakeVolume(Vector3 at, float size = 2) {
        Engine::GameObject* go = CreateObject("Volume", at);
        auto* box = go->AddComponent<Engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({size, size, size});
        return go->AddComponent<T>();
    }
    Ostrel::CollectableObject* MakeItem() {
        return Engine::Instantiate(*Engine::Assets::Load<Engine::Prefab>("prefabs/Cup"))
            ->GetComponent<Ostrel::CollectableObject>();
    }
    int Total() const {
        int sum = 0;
        for (int p : payments)
            sum += p;
        return sum;
    }
    std::vector<int> payments;
};

TEST_F(SmallMachinesTest, CoffeeBrewsOneCupPerSpawnTimeWhileTheSpaceHasRoom) {
    Engine::GameObject* go = CreateObject("Coffee Machine");
    auto* machine = go->AddComponent<Ostrel::CoffeeMachine>();
    machine->CoffeeTemplate = Engine::Assets::Load<Engine::Prefab>("prefabs/Cup");
    machine->CoffeeSpawnPosition = Engine::GameObject::Create("Space", go->transform())->transform();
    machine->MakingCoffeeIcon = MakeImage(go);
    machine->MaxAmountToSpawn = 2;
    Engine::Transform* space = machine->CoffeeSpawnPosition.Get();
    // The spawn time is not set here, so the checks rest on the component's own 15 seconds: at
    // 14.9 the icon is about 0.99 full and there is no cup, and at 15.1 there is one and the icon
    // has started again near 0.
    RunSeconds(14.9);
    EXPECT_EQ(space->childCount(), 0);
    EXPECT_GT(machine->MakingCoffeeIcon->fillAmount(), 0.9f);
    RunSeconds(0.2);
    EXPECT_EQ(space->childCount(), 1);
    EXPECT_LT(machine->MakingCoffeeIcon->fillAmount(), 0.1f);
    RunSeconds(15);
    EXPECT_EQ(space->childCount(), 2);
    // Time enough for two more cups, so the count of 2 comes from MaxAmountToSpawn and not from a
    // lack of time. While full, the icon rests at 1 and the timer at 0.
    RunSeconds(30);
    EXPECT_EQ(space->childCount(), 2) << "full";
    EXPECT_FLOAT_EQ(machine->MakingCoffeeIcon->fillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(machine->Timer, 0.0f);
    Engine::Object::Destroy(space->GetChild(0)->gameObject());
    // Because the timer stood at 0 while the space was full, the replacement takes a whole spawn
    // time from the moment a cup is taken.
    RunSeconds(15.1);
    EXPECT_EQ(space->childCount(), 2) << "a cup taken away is brewed again";
}

TEST_F(SmallMachinesTest, ARigPaysItsAmountEveryIntervalAndABurstFreezesTheRegularTimer) {
    MiningRig* rig = MakeRig();
    // Interval and amount are the rig's defaults: nothing is paid by 6.1 seconds, and exactly one
    // payment of 4 has come by 6.55.
    RunSeconds(6.1);
    EXPECT_TRUE(payments.empty());
    RunSeconds(0.45);
    EXPECT_EQ(payments, std::vector<int>{4});
    const float frozen = rig->timer;
    rig->StartRewardedMining(1, 3);
    // Still inside the burst of one second, so the regular timer must hold the value it had when
    // the burst began. The next 0.2 seconds pass the end at 1.0 and leave about 0.1 for the timer
    // to move on.
    RunSeconds(0.9);
    EXPECT_FLOAT_EQ(rig->timer, frozen);
    RunSeconds(0.2);
    // 4 from the regular payment and 3 from the burst; too little time has passed for a second
    // regular one.
    EXPECT_EQ(Total(), 4 + 3);
    EXPECT_GT(rig->timer, frozen) << "runs again after the burst";
    EXPECT_FALSE(rig->IsRewardedMiningActive);
}

TEST_F(SmallMachinesTest, ABurstAlwaysPaysItsWholeTotal) {
    struct Case {
        float duration;
        int total;
        int ticks;
        int perTick;
        bool early;
    };
    // Ticks come every quarter second. Ten seconds give 40 ticks, and 120 / 40 is 3 per tick. A
    // total of 5 over 40 ticks would be less than 1 each, so the amount is raised to 1 and the
    // total is reached after five ticks. A tenth of a second is shorter than a tick but still
    // counts as one, worth the whole 50.
    for (const Case& c :
         {Case{10, 120, 40, 3, false}, Case{10, 5, 40, 1, true}, Case{0.1f, 50, 1, 50, false}}) {
        SCOPED_TRACE(c.total);
        MiningRig* rig = MakeRig();
        rig->generateRevenueInterval = 1000; // no regular payment in between
        // payments is shared by the rigs of all three rounds, so the total of this round must
        // start from an empty list.
        payments.clear();
        Frame();
        rig->StartRewardedMining(c.duration, c.total);
        EXPECT_EQ(rig->totalExpectedTicks, c.ticks);
        EXPECT_EQ(rig->revenuePerTick, c.perTick);
        RunSeconds(c.duration + 0.2);
        EXPECT_EQ(Total(), c.total);
        EXPECT_FALSE(rig->IsRewardedMiningActive);
        if (c.early) {
            // Five payments of 1 reach the total long before the 40 ticks are used up, and the
            // burst ends there instead of paying on to 40.
            EXPECT_EQ(payments.size(), 5u);
            EXPECT_EQ(CountLines("[MiningRig] Generated all revenue early: 5/5"), 1);
        } else {
            // The last payment can be a remainder that covers more than one tick. In the third
            // case no tick falls within 0.1 seconds, so the whole 50 is paid at the end.
            EXPECT_GE(payments.back(), c.perTick) << "the rest comes at the end of time";
        }
        // Removes the rig before the next round makes its own, so it cannot add to that round's
        // payments.
        Engine::Object::Destroy(rig->gameObject());
        Frame();
    }
    EXPECT_EQ(
        CountLines("[MiningRig] Starting rewarded mining: Target 120 over 10s with 40 ticks at 3 per tick"),
        1);
    EXPECT_EQ(CountLines("[MiningRig] End of time - generating remaining 50 revenue"), 1);
    EXPECT_EQ(CountLines("[MiningRig] Rewarded mining ended. TOTAL GENERATED: 120/120"), 1);
}

TEST_F(SmallMachinesTest, TheRigsBillsFlyToTheMiningStackAndOverflowOntoItsLastSlot) {
    MiningRig* rig = MakeRig({0, 0, 10});
    Engine::GameObject* go = CreateObject("Mining Stack", {4, 0, 10});
    go->SetActive(false);
    auto* stack = go->AddComponent<Ostrel::MiningMoneyStack>();
    stack->miningRigs.emplace_back(rig);
    for (int i = 0; i < 2; ++i)
        stack->moneyStackPositions.emplace_back(
            Engine::GameObject::Create("Slot", go->transform())->AddComponent<Ostrel::MoneyStackPosition>());
    go->SetActive(true);
    // A burst this short has a single tick, so it makes one payment and therefore one bill, which
    // keeps the slots easy to follow.
    rig->StartRewardedMining(0.1f, 5);
    // Stops just after the payment at about 0.1 seconds, while the bill has barely begun its
    // flight of 4 units from the rig to the stack.
    RunSeconds(0.15);
    EXPECT_EQ(stack->currentRig.Get(), rig->transform());
    Ostrel::Money* first = stack->moneyStackPositions[0]->Money();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Value, 5);
    EXPECT_LT(Engine::Vector3::Distance(first->transform()->position(), rig->transform()->position()), 1.0f)
        << "starts at the rig";
    RunSeconds(1);
    EXPECT_LT(Engine::Vector3::Distance(first->transform()->position(), {4, 0, 10}), 0.01f);
    // The burst of 7 is started before the one of 6 has paid and takes its place. Had the 6 been
    // paid too, the last slot would hold 21 at the end and not 15.
    rig->StartRewardedMining(0.1f, 6);
    rig->StartRewardedMining(0.1f, 7);
    RunSeconds(0.3);
    rig->StartRewardedMining(0.1f, 8);
    RunSeconds(1);
    EXPECT_EQ(stack->GetMoneyCount(), 2);
    // The 5 lies in slot 0 and the 7 took slot 1. With no free slot left, the 8 is added to the
    // value of the last bill, so the number of bills stays at 2.
    EXPECT_EQ(stack->moneyStackPositions[1]->Money()->Value, 7 + 8);
}

TEST_F(SmallMachinesTest, ASpawnerHandsAnItemToACollectorWithRoomAndResetsWhenItLeaves) {
    auto* spawner = MakeVolume<Ostrel::CollectableObjectSpawner>({0, 0, 5});
    spawner->ObjectTemplate = Engine::Assets::Load<Engine::Prefab>("prefabs/Disc");
    spawner->ObjectValue = 2;
    spawner->IconFill = MakeImage(spawner->gameObject());
    spawner->SpawnPosition = spawner->transform();
    auto* full = Worker<StandInCollector>("Full", {0.5f, 0, 5});
    // Two items are as many as the spawner lets a collector hold, so this one is refused for as
    // long as it stands there.
    full->items = {MakeItem(), MakeItem()};
    RunSeconds(2);
    EXPECT_EQ(full->items.size(), 2u);
    EXPECT_FLOAT_EQ(spawner->Timer, 0.0f) << "a collector at its limit does not move the ring";
    // Moved out of the volume so that the ring that follows is driven by the second collector
    // alone.
    full->transform()->SetPosition({20, 0, 20});

    auto* collector = Worker<StandInCollector>("Carrier", {0.5f, 0, 5});
    // The ring takes one second: half full at 0.5, and the item is handed over by 1.05.
    RunSeconds(0.5);
    EXPECT_NEAR(spawner->IconFill->fillAmount(), 0.5f, 0.05f);
    RunSeconds(0.55);
    ASSERT_EQ(collector->items.size(), 1u);
    EXPECT_EQ(collector->items[0]->Value, 2);
    EXPECT_EQ(collector->items[0]->ObjectType, Ostrel::CollectableObjectType::Game_CD);
    EXPECT_TRUE(collector->items[0]->IsCollected);
    // The collector still has room for a second item, so the ring fills again to about half.
    // Without this wait the timer would be near 0 anyway and the reset on leaving would not show.
    RunSeconds(0.5);
    collector->transform()->SetPosition({20, 0, 20});
    Frames(2);
    EXPECT_FLOAT_EQ(spawner->Timer, 0.0f);
}

TEST_F(SmallMachinesTest, ABinTakesOneItemEveryThreeQuartersOfASecondWhileTheCollectorStandsStill) {
    auto* bin = MakeVolume<Ostrel::Trash>({0, 0, 5});
    bin->Fill = MakeImage(bin->gameObject());
    bin->TrashParticles = Engine::GameObject::Create("Particles", bin->transform());
    // Switched off by the test, so that finding it active later shows that the bin turned it on.
    bin->TrashParticles->SetActive(false);
    auto* collector = Worker<StandInCollector>("Carrier", {0.5f, 0, 5});
    collector->items = {MakeItem(), MakeItem(), MakeItem()};
    // Just short of the three quarters of a second; the next 0.1 seconds cross it and one item
    // goes.
    RunSeconds(0.7);
    EXPECT_EQ(collector->items.size(), 3u);
    RunSeconds(0.1);
    EXPECT_EQ(collector->items.size(), 2u);
    EXPECT_TRUE(bin->TrashParticles->activeSelf());
    collector->standing = false;
    RunSeconds(2);
    EXPECT_EQ(collector->items.size(), 2u) << "no dropping while it walks";
    EXPECT_FALSE(bin->TrashParticles->activeSelf());
    collector->standing = true;
    // Two items at 0.75 seconds each need 1.5 seconds, so 1.6 is enough for both.
    RunSeconds(1.6);
    EXPECT_EQ(collector->items.size(), 0u);
}

TEST_F(SmallMachinesTest, ADiscPointListsOnePointPerGameAndWarnsWithoutOne) {
    auto* point = CreateObject("Disc Shelf")->AddComponent<Ostrel::CdSpawnerPoint>();
    // An empty list gives null and one warning with the object's name. With three points, index 2
    // is the last valid one and logs nothing, while index 3 is out of range and warns again, which
    // makes two in total.
    EXPECT_EQ(point->GetCdPointByIndex(0), nullptr);
    EXPECT_EQ(CountLines("CD points aren't assigned for Disc Shelf!"), 1);
    for (int game = 0; game < 3; ++game)
        point->cdPoints.emplace_back(CreateObject("Game " + std::to_string(game))->transform());
    EXPECT_EQ(point->GetCdPointByIndex(2), point->cdPoints[2].Get());
    EXPECT_EQ(point->GetCdPointByIndex(3), nullptr);
    EXPECT_EQ(CountLines("CD points aren't assigned for Disc Shelf!"), 2);
}

} // namespace
} // namespace MachinesTests
