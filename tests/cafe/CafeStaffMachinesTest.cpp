// The staff at the machines of the default café: the disc carrier fetches an ordered disc and the set takes
// it, and throws a disc of another game into a bin first; the carrier fetches a box and refills an empty
// vending machine; the toilet cleaner restores a dirty toilet; the repairer fetches its toolbox and mends a
// worn arcade machine.
#include "CafeFixture.h"

#include "Employee/CDCarrierEmployee.h"
#include "Employee/CarrierEmployee.h"
#include "Employee/CleanerEmployee.h"
#include "Employee/RepairerEmployee.h"
#include "Machines/ArcadeMachine.h"
#include "Machines/Toilet.h"
#include "Machines/VendingMachine.h"
#include "Workstation/ConsoleSet.h"
#include "Zone/Zone.h"

#include "engine/content/Assets.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Prefab.h"

namespace CafeTests {
namespace {

// Each test opens the rooms it needs, answers their style panels, and only then opens the zone of
// the employee under test. The short run after that gives the new zone some frames before its
// employee is looked up.
class CafeStaffMachinesTest : public CafeFixture {
protected:
    void SetUp() override {
        CafeFixture::SetUp();
        StartGame();
        WalkToCounter(); // the player checks customers out
    }
    // Changes the zone's state directly, without payment. A missing zone fails the test, but the
    // assertion returns only from this helper.
    static void Unlock(const std::string& zoneName) {
        Engine::GameObject* zone = Engine::GameObject::Find(zoneName);
        ASSERT_NE(zone, nullptr) << zoneName;
        zone->GetComponent<Ostrel::Zone>()->ChangeState("Unlocked");
    }
    // Clicks the first style every half second, 16 times in the default 8 seconds. The result of
    // the click is ignored on purpose, since for much of that time no panel may be open. The game
    // is paused while a panel waits, so one left unanswered would hold up the waits that follow.
    void ChooseStyles(double seconds = 8) {
        for (double t = 0; t < seconds; t += 0.5) {
            Engine::UiDriver::Click("Style Select Button 1");
            RunSeconds(0.5, kFrame);
        }
    }
};

TEST_F(CafeStaffMachinesTest, TheDiscCarrierServesAConsoleOrder) {
    Unlock("Console Room Zone");
    ChooseStyles();
    Unlock("Disc Carrier Employee Zone");
    RunSeconds(0.5, kFrame);
    auto* carrier =
        FindComponentUnder<Ostrel::CDCarrierEmployee>("Disc Carrier Employee Zone", "Disc Carrier");
    ASSERT_NE(carrier, nullptr);
    IUseGame* order = nullptr;
    // The predicate stores the target as it polls, so order is set once the wait succeeds. The
    // limit is long because a customer has to check out, reach a console and order first.
    ASSERT_TRUE(RunUntil([&] { return (order = carrier->CurrentTarget()) != nullptr; }, 240)) << "an order";
    EXPECT_TRUE(order->IsGameOrdered());
    ASSERT_TRUE(RunUntil([&] { return !carrier->CollectedObjects().empty(); }, 30)) << "fetched at the shelf";
    // Compared while the order is still open, before the set takes the disc.
    EXPECT_EQ(carrier->CollectedObjects().front()->Value, order->OrderedGame());
    ASSERT_TRUE(RunUntil([&] { return !order->IsGameOrdered(); }, 30)) << "taken by the set";
    // Leaves some frames for the disc to leave the carrier's hands after the order is closed.
    RunSeconds(0.5, kFrame);
    EXPECT_TRUE(carrier->CollectedObjects().empty());
}

TEST_F(CafeStaffMachinesTest, TheDiscCarrierThrowsAWrongDiscAwayAndThenServesTheOrder) {
    Unlock("Console Room Zone");
    ChooseStyles();
    Unlock("Disc Carrier Employee Zone");
    RunSeconds(0.5, kFrame);
    auto* carrier =
        FindComponentUnder<Ostrel::CDCarrierEmployee>("Disc Carrier Employee Zone", "Disc Carrier");
    ASSERT_NE(carrier, nullptr);
    IUseGame* order = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (order = carrier->CurrentTarget()) != nullptr; }, 240)) << "an order";
    // The carrier must still be empty-handed here, so that the disc given below is the only one it
    // holds.
    ASSERT_TRUE(carrier->CollectedObjects().empty());

    // A disc of another game in hand: it is of no use to the order.
    const auto* prefab = Engine::Assets::Load<Engine::Prefab>("prefabs/Machines/GameDisc");
    ASSERT_NE(prefab, nullptr);
    auto* wrong = Engine::Instantiate(*prefab)->GetComponent<Ostrel::CollectableObject>();
    ASSERT_NE(wrong, nullptr);
    // For games numbered 0 to 2 this always gives another one: an order for 2 gets a disc of 0.
    wrong->Value = (order->OrderedGame() + 1) % 3;
    // The wait below watches this reference rather than the raw pointer, which says nothing about
    // whether the disc still exists.
    Engine::Ref<Ostrel::CollectableObject> wrongRef(wrong);
    carrier->PickUpCollectableObject(wrong);

    ASSERT_TRUE(RunUntil([&] { return !wrongRef; }, 30)) << "thrown into a bin";
    ASSERT_TRUE(RunUntil([&] { return !order->IsGameOrdered(); }, 60)) << "the right disc fetched and taken";
}

TEST_F(CafeStaffMachinesTest, TheCarrierRefillsAnEmptyVendingMachineWithAFetchedBox) {
    Unlock("Vending Room Zone");
    ChooseStyles();
    Unlock("Carrier Employee Zone");
    RunSeconds(1, kFrame);
    auto* carrier = FindComponentUnder<Ostrel::CarrierEmployee>("Carrier Employee Zone", "Carrier");
    ASSERT_NE(carrier, nullptr);
    ASSERT_TRUE(carrier->IsReady());
    auto* machine = FindComponentUnder<Ostrel::VendingMachine>("Vending Room Zone", "Vending Machine 1");
    ASSERT_NE(machine, nullptr);
    // Emptied with the carrier already at work. No frame runs before the next check, so the
    // machine must be its target at once.
    machine->UpdateStocksNumber(0);
    EXPECT_EQ(carrier->CurrentTarget(), machine);
    ASSERT_TRUE(RunUntil([&] { return !carrier->CollectedObjects().empty(); }, 30))
        << "a box from the pick-up point";
    ASSERT_TRUE(RunUntil([&] { return machine->StocksAmount() > 0; }, 30)) << "refilled";
    RunSeconds(0.5, kFrame);
    EXPECT_TRUE(carrier->CollectedObjects().empty());
    EXPECT_EQ(carrier->CurrentTarget(), nullptr);
}

TEST_F(CafeStaffMachinesTest, TheToiletCleanerRestoresADirtyToilet) {
    Unlock("Vending Room Zone");
    Unlock("Toilet Zone");
    ChooseStyles();
    auto* toilet = FindComponentUnder<Ostrel::Toilet>("Toilet Zone", "Toilet 1");
    ASSERT_NE(toilet, nullptr);
    RunSeconds(1, kFrame);
    // Made dirty before the cleaner's zone opens, so the cleaner has to find work that was already
    // there, not react to a change.
    toilet->UpdateCleanliness(0.0f);
    Unlock("Cleaner Employee Zone");
    RunSeconds(0.5, kFrame);
    auto* cleaner = FindComponentUnder<Ostrel::CleanerEmployee>("Cleaner Employee Zone", "Toilet Cleaner");
    ASSERT_NE(cleaner, nullptr);
    EXPECT_EQ(cleaner->CurrentTarget(), toilet);
    EXPECT_TRUE(RunUntil([&] { return toilet->Cleanliness() >= 1.0f; }, 60)) << toilet->Cleanliness();
}

TEST_F(CafeStaffMachinesTest, TheRepairerFetchesItsToolboxAndMendsAWornArcadeMachine) {
    for (const char* zone : {"Console Room Zone", "VR Room Zone", "Arcade Room Zone"})
        Unlock(zone);
    ChooseStyles();
    auto* arcade = FindComponentUnder<Ostrel::ArcadeMachine>("Arcade Room Zone", "Arcade Machine 1");
    ASSERT_NE(arcade, nullptr);
    // Nearly worn out, at 4% of the full 1.0, and again set before the employee arrives.
    arcade->UpdateMaintenance(0.04f);
    Unlock("Repairer Employee Zone");
    RunSeconds(0.5, kFrame);
    auto* repairer = FindComponentUnder<Ostrel::RepairerEmployee>("Repairer Employee Zone", "Repairer");
    ASSERT_NE(repairer, nullptr);
    EXPECT_EQ(repairer->CurrentTarget(), arcade);
    // Waiting for the toolbox before the repair checks the order of the two; the last wait then
    // sees it given back.
    ASSERT_TRUE(RunUntil([&] { return repairer->HasToolBox(); }, 10)) << "the toolbox first";
    ASSERT_TRUE(RunUntil([&] { return arcade->Maintenance() >= 1.0f; }, 90)) << arcade->Maintenance();
    EXPECT_TRUE(RunUntil([&] { return !repairer->HasToolBox(); }, 30)) << "dropped off again";
}

} // namespace
} // namespace CafeTests
