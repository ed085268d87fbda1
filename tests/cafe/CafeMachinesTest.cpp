// The machines of the default café in play: customers sent from the counter play the arcade machines, which
// wear, and the player repairs them; customers detour to the vending machines and toilets after a station;
// the player restocks a vending machine with a box from the pick-up point and cleans a toilet; the mining
// rigs' bills land on their stack and are collected; a console customer's disc is fetched from its pick-up
// point and the visit ends with its money.
#include "CafeFixture.h"

#include "Customer/Customer.h"
#include "Machines/ArcadeMachine.h"
#include "Machines/CdSpawnerPoint.h"
#include "Machines/Toilet.h"
#include "Machines/VendingMachine.h"
#include "Money/MiningMoneyStack.h"
#include "Workstation/ConsoleSet.h"
#include "Zone/Zone.h"

#include <vector>

namespace CafeTests {
namespace {

using Ostrel::Customer;

class CafeMachinesTest : public CafeFixture {
protected:
    void SetUp() override {
        CafeFixture::SetUp();
        StartGame();
        WalkToCounter();
    }
    static void Unlock(const std::string& zoneName) {
        Engine::GameObject* zone = Engine::GameObject::Find(zoneName);
        ASSERT_NE(zone, nullptr) << zoneName;
        zone->GetComponent<Ostrel::Zone>()->ChangeState("Unlocked");
    }
    template <class T>
    static std::vector<T*> Machines(const std::string& zoneName, const std::string& prefix, int n) {
        std::vector<T*> out;
        for (int i = 1; i <= n; ++i)
            if (T* m = FindComponentUnder<T>(zoneName, prefix + " " + std::to_string(i))) out.push_back(m);
        return out;
    }
    // A room that opens asks for its style: the first one is chosen for each room that asks.
    void ChooseStyles(double seconds = 8) {
        for (double t = 0; t < seconds; t += 0.5) {
            Engine::UiDriver::Click("Style Select Button 1");
            RunSeconds(0.5, kFrame);
        }
    }
    // Puts the player down at `at` and lets it settle there.
    void PutPlayer(Engine::Vector3 at) {
        player()->transform()->SetPosition(at);
        RunSeconds(0.2, kFrame);
    }
    int Soft() const { return currencies()->GetSoftCurrencyBalance(); }
};

TEST_F(CafeMachinesTest, CustomersPlayTheArcadeMachinesWhichWearAndThePlayerRepairsThem) {
    for (const char* zone : {"Console Room Zone", "VR Room Zone", "Arcade Room Zone"})
        Unlock(zone);
    ChooseStyles();
    auto arcades = Machines<Ostrel::ArcadeMachine>("Arcade Room Zone", "Arcade Machine", 3);
    ASSERT_EQ(arcades.size(), 3u);
    Ostrel::ArcadeMachine* played = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (auto* a : arcades)
                if (a->Maintenance() < 1.0f) played = a;
            return played != nullptr;
        },
        240))
        << "a customer sent from the counter plays a game";
    const float worn = played->Maintenance();
    EXPECT_GE(worn, 1.0f - Ostrel::ArcadeMachine::kMaxWearPerGame - 1e-4f);

    // Worn out after many games, it takes no new customers and the player repairs it once it is free.
    played->UpdateMaintenance(0.04f);
    EXPECT_FALSE(played->IsTargetAvailable());
    ASSERT_TRUE(RunUntil([&] { return !played->IsOccupiedByCustomer; }, 20));
    PutPlayer(played->WorkPosition()->position());
    ASSERT_TRUE(RunUntil([&] { return played->IsBeingRepaired; }, 2)) << "standing still at the repair spot";
    EXPECT_TRUE(player()->IsRepairing);
    ASSERT_TRUE(RunUntil([&] { return !played->IsBeingRepaired; }, 2));
    EXPECT_FLOAT_EQ(played->Maintenance(), 1.0f);
    EXPECT_FALSE(player()->IsRepairing);
}

TEST_F(CafeMachinesTest, CustomersDetourToVendingMachinesAndToiletsWhichThePlayerRestocksAndCleans) {
    Unlock("Vending Room Zone");
    Unlock("Toilet Zone");
    ChooseStyles();
    auto vending = Machines<Ostrel::VendingMachine>("Vending Room Zone", "Vending Machine", 2);
    auto toilets = Machines<Ostrel::Toilet>("Toilet Zone", "Toilet", 2);
    ASSERT_EQ(vending.size(), 2u);
    ASSERT_EQ(toilets.size(), 2u);
    RunSeconds(0.5, kFrame);
    EXPECT_EQ(vending[0]->StocksAmount(), 0) << "a new machine is empty";

    // A box from the pick-up point refills the first machine at once.
    Engine::GameObject* pickUp = FindUnder("Vending Room Zone", "Stock Pick-up Point");
    ASSERT_NE(pickUp, nullptr);
    PutPlayer(pickUp->transform()->position());
    ASSERT_TRUE(RunUntil([&] { return player()->IsAvailableToDeliverStock(); }, 3));
    PutPlayer(vending[0]->WorkPosition()->position());
    ASSERT_TRUE(RunUntil([&] { return vending[0]->StocksAmount() == 10; }, 2));
    EXPECT_FALSE(player()->IsAvailableToDeliverStock()) << "the box is given up";

    PutPlayer({0, 0, -4});
    WalkToCounter();
    ASSERT_TRUE(RunUntil([&] { return vending[0]->StocksAmount() < 10; }, 300)) << "a customer buys an item";
    ASSERT_TRUE(
        RunUntil([&] { return toilets[0]->Cleanliness() < 1.0f || toilets[1]->Cleanliness() < 1.0f; }, 300))
        << "a customer visits a toilet after its station";
    Ostrel::Toilet* used = toilets[0]->Cleanliness() < 1.0f ? toilets[0] : toilets[1];
    EXPECT_FLOAT_EQ(used->Cleanliness(), 0.75f) << "a quarter per visit";

    // The machine that runs out is refilled by a carried box again.
    vending[0]->UpdateStocksNumber(1);
    ASSERT_TRUE(RunUntil([&] { return vending[0]->StocksAmount() == 0; }, 300));
    EXPECT_FALSE(vending[0]->IsTargetAvailable());
    PutPlayer(pickUp->transform()->position());
    ASSERT_TRUE(RunUntil([&] { return player()->IsAvailableToDeliverStock(); }, 3));
    PutPlayer(vending[0]->WorkPosition()->position());
    ASSERT_TRUE(RunUntil([&] { return vending[0]->StocksAmount() == 10; }, 2));

    ASSERT_TRUE(RunUntil([&] { return !used->IsOccupiedByCustomer; }, 20));
    PutPlayer(used->WorkPosition()->position());
    ASSERT_TRUE(RunUntil([&] { return used->Cleanliness() >= 1.0f; }, 3)) << "the player cleans it";
    EXPECT_FALSE(player()->IsCleaning);
}

TEST_F(CafeMachinesTest, TheMiningRigsBillsLandOnTheirStackAndAreCollected) {
    Unlock("Mining Room Zone");
    ChooseStyles();
    auto* stack = FindComponentUnder<Ostrel::MiningMoneyStack>("Mining Room Zone", "Mining Money Stack");
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(stack->miningRigs.size(), 3u);
    ASSERT_TRUE(RunUntil([&] { return stack->GetMoneyCount() >= 3; }, 20)) << "each rig pays every 6 to 7 s";
    RunSeconds(1, kFrame);
    const int before = Soft();
    PutPlayer(stack->transform()->position() + Engine::Vector3{0.3f, 0, 0.3f});
    ASSERT_TRUE(RunUntil([&] { return stack->GetMoneyCount() == 0; }, 5));
    EXPECT_GE(Soft(), before + 3 * 4);
}

TEST_F(CafeMachinesTest, AConsoleCustomersDiscIsFetchedFromItsPickUpPointAndTheVisitEndsWithItsMoney) {
    Unlock("Console Room Zone");
    ChooseStyles();
    auto* shelf = FindComponentUnder<Ostrel::CdSpawnerPoint>("Console Room Zone", "Disc Shelf");
    ASSERT_NE(shelf, nullptr);
    ASSERT_EQ(shelf->GameCount(), 3);
    std::vector<Ostrel::Workstation::ConsoleSet*> sets = {
        FindComponentUnder<Ostrel::Workstation::ConsoleSet>("Console Room Zone", "ConsoleSet 1"),
        FindComponentUnder<Ostrel::Workstation::ConsoleSet>("Console Room Zone", "ConsoleSet 2")};
    Ostrel::Workstation::ConsoleSet* ordering = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (auto* s : sets)
                if (s && s->IsGameOrdered()) ordering = s;
            return ordering != nullptr;
        },
        240));
    Customer* customer = ordering->AssignedCustomer();
    ASSERT_NE(customer, nullptr);
    const int before = Soft();

    PutPlayer(shelf->GetCdPointByIndex(ordering->OrderedGame())->position());
    ASSERT_TRUE(RunUntil([&] { return !player()->CollectedObjects().empty(); }, 3));
    PutPlayer({20, 0, -5});
    PutPlayer(ordering->transform()->position());
    ASSERT_TRUE(RunUntil([&] { return !ordering->IsGameOrdered(); }, 2))
        << "the disc is handed over on entering";
    EXPECT_TRUE(player()->CollectedObjects().empty());
    PutPlayer({20, 0, -5});
    ASSERT_TRUE(RunUntil([&] { return ordering->AssignedCustomer() != customer; }, 30)) << "the game ends";
    EXPECT_EQ(customer->CustomerState, Customer::CustomerStates::Leaving);
    // Its tip lies behind the station: walking there collects it.
    PutPlayer(ordering->transform()->position() - ordering->transform()->forward() * 1.5f);
    RunSeconds(3, kFrame);
    EXPECT_GT(Soft(), before);
}

} // namespace
} // namespace CafeTests
