// Arcade machines: the stored maintenance (a new machine is in perfect order), wear per game, the repair by
// an employee or by the player standing still in the volume, and the money of each game.
#include "machines/MachinesFixture.h"

#include "Machines/ArcadeMachine.h"

#include "engine/ui/Image.h"

namespace MachinesTests {
namespace {

using Ostrel::ArcadeMachine;

// Builds machines with every icon and screen filled in, and records their repair callbacks so that
// tests can count them.
class ArcadeMachineTest : public MachinesFixture {
protected:
    // The line is the customer queue the machine belongs to, and the save name becomes part of the
    // key that Stored reads. The duration and the revenue set here are the numbers the tests
    // calculate with.
    ArcadeMachine* MakeArcade(Ostrel::MachineCustomerQueue* line, const std::string& saveName = "A1") {
        config->CustomerUsageDuration = 2; // seconds a customer stays
        config->RevenuePerCustomer = 7;
        return MakeMachine<ArcadeMachine>({0, 0, 5}, line, [&](ArcadeMachine& m) {
            m.SaveData = saveName;
            // Each of the three fields gets an icon object of its own below the machine, so the
            // icons can be shown and hidden independently.
            for (auto* field :
                 {&m.ArcadeMachineDisabledIcon, &m.MaintenanceIcon_Dangerous, &m.MaintenanceIcon})
                *field = Engine::GameObject::Create("Icon", m.transform())->AddComponent<Engine::Image>();
            m.MaintenanceMode = Engine::GameObject::Create("Maintenance Mode", m.transform());
            m.ActiveScreen = Engine::GameObject::Create("Screen", m.transform());
            m.ActiveScreen->SetActive(false);
            // The handler is added to the callback already present instead of replacing it, so the
            // machine's existing handlers go on working.
            m.SetOnRepairNeed(m.OnRepairNeed() + Ostrel::Callback<IRepairable*>::Handler(
                                                     [this](IRepairable*) { ++repairNeeds; }));
            m.SetOnRepaired(m.OnRepaired() +
                            Ostrel::Callback<IRepairable*, bool>::Handler(
                                [this](IRepairable*, bool full) { repaired.push_back(full); }));
        });
    }
    // Maintenance runs from 0 to 1, so -1 can only mean that nothing was saved under the key.
    float Stored(const std::string& saveName) {
        return store->GetData<float>("ArcadeMachine_" + saveName + "_Maintenance", -1);
    }
    static bool Shown(const Engine::Ref<Engine::Image>& icon) { return icon->gameObject()->activeSelf(); }

    int repairNeeds = 0;
    // One entry for each repair that raised the callback, in order: true when it reached full
    // maintenance, false when it was broken off.
    std::vector<bool> repaired;
};

TEST_F(ArcadeMachineTest, ANewMachineIsInPerfectOrderAndAWornOneAsksForARepairAtOnce) {
    struct Case {
        const char* saveName;
        float stored; // below 0: nothing saved
        float expected;
        bool worn;
    };
    // The last two cases enclose the limit: 0.05 already counts as worn, 0.06 does not.
    for (const Case& c : {Case{"New", -1, 1.0f, false}, Case{"Worn", 0.03f, 0.03f, true},
                          Case{"Edge", 0.05f, 0.05f, true}, Case{"Fine", 0.06f, 0.06f, false}}) {
        SCOPED_TRACE(c.saveName);
        // Nothing is written for the new machine, because its case is about a key that does not
        // exist.
        if (c.stored >= 0)
            store->SetData<float>(std::string("ArcadeMachine_") + c.saveName + "_Maintenance", c.stored);
        // All cases share one fixture, so the count starts again for each machine.
        repairNeeds = 0;
        Ostrel::MachineCustomerQueue* line = MakeLine({0, 0, 0});
        ArcadeMachine* arcade = MakeArcade(line, c.saveName);
        Open(line);
        UnlockZone();
        EXPECT_FLOAT_EQ(arcade->Maintenance(), c.expected);
        EXPECT_FLOAT_EQ(Stored(c.saveName), c.expected) << "written at the start-up's update";
        // A worn machine must ask exactly once during start-up, not once per update.
        EXPECT_EQ(repairNeeds, c.worn ? 1 : 0);
        EXPECT_EQ(Shown(arcade->ArcadeMachineDisabledIcon), c.worn);
        EXPECT_EQ(Shown(arcade->MaintenanceIcon_Dangerous), c.worn);
        EXPECT_EQ(arcade->IsTargetAvailable(), !c.worn);
        EXPECT_EQ(arcade->IsAvailableToUse(), !c.worn);
        // The machine and its line are removed and a frame is run, so the next case does not meet
        // them at the same position.
        Engine::Object::Destroy(arcade->gameObject());
        Engine::Object::Destroy(line->gameObject());
        Frame();
    }
}

TEST_F(ArcadeMachineTest, ACustomerPlaysOneGameWhichWearsTheMachineAndPaysItsStack) {
    Ostrel::MachineCustomerQueue* line = MakeLine({0, 0, 1});
    ArcadeMachine* arcade = MakeArcade(line);
    Ostrel::MoneyStackPosition* slot = MakeStackSlot(arcade);
    Open(line);
    UnlockZone();
    EXPECT_TRUE(arcade->IsRegistered());

    Customer* customer = SendCustomer(arcade);
    ASSERT_TRUE(
        RunUntil([&] { return customer->CustomerState == Customer::CustomerStates::OccupyingTarget; }, 10));
    EXPECT_EQ(arcade->AssignedCustomer(), customer);
    EXPECT_TRUE(arcade->IsOccupiedByCustomer);
    EXPECT_TRUE(arcade->ActiveScreen->activeSelf());
    EXPECT_TRUE(Flag(customer, "ArcadeMachine"));
    // The stay is set to 2 seconds. After 1.9 the customer must still be playing, and after 2.1 in
    // total must be leaving, which pins the duration from both sides.
    RunSeconds(1.9);
    EXPECT_EQ(customer->CustomerState, Customer::CustomerStates::OccupyingTarget);
    RunSeconds(0.2);
    EXPECT_EQ(customer->CustomerState, Customer::CustomerStates::Leaving);
    EXPECT_FALSE(Flag(customer, "ArcadeMachine"));
    EXPECT_FALSE(arcade->IsOccupiedByCustomer);
    EXPECT_EQ(arcade->AssignedCustomer(), nullptr);
    EXPECT_FALSE(arcade->ActiveScreen->activeSelf());
    // The wear of a game is only known to lie in a range, so the largest wear gives the lower
    // bound and the smallest gives the upper one. The 1e-6 allows for float rounding.
    EXPECT_GE(arcade->Maintenance(), 1.0f - ArcadeMachine::kMaxWearPerGame - 1e-6f);
    EXPECT_LE(arcade->Maintenance(), 1.0f - ArcadeMachine::kMinWearPerGame + 1e-6f);
    // The stack must exist before its value is read; a null pointer ends the test here.
    ASSERT_NE(slot->Money(), nullptr);
    // One game pays the RevenuePerCustomer set in MakeArcade, once.
    EXPECT_EQ(slot->Money()->Value, 7);
}

TEST_F(ArcadeMachineTest, AnEmployeeRepairsAWornMachineToFullWithoutThePlayersCallback) {
    // The value is saved before the machine is made, as the machine takes its maintenance from the
    // store when it starts.
    store->SetData<float>("ArcadeMachine_A1_Maintenance", 0.03f);
    Ostrel::MachineCustomerQueue* line = MakeLine({0, 0, 1});
    ArcadeMachine* arcade = MakeArcade(line);
    Open(line);
    UnlockZone();
    auto* repairer = Worker<StandInRepairer>("Repairer", {0.5f, 0, 5});
    ASSERT_TRUE(RunUntil([&] { return arcade->IsBeingRepaired; }, 1));
    EXPECT_EQ(repairer->started, 1);
    EXPECT_EQ(arcade->Repairer(), repairer);
    EXPECT_FALSE(arcade->IsTargetAvailable()) << "no reservations while repaired";
    const double start = clock.now;
    ASSERT_TRUE(RunUntil([&] { return !arcade->IsBeingRepaired; }, 3));
    // Repair adds 1.0 of maintenance per second, so going from 0.03 to 1.0 takes 0.97 seconds. The
    // tolerance covers the frames at both ends.
    EXPECT_NEAR(clock.now - start, 0.97, 0.05);
    EXPECT_FLOAT_EQ(arcade->Maintenance(), 1.0f);
    EXPECT_FLOAT_EQ(Stored("A1"), 1.0f);
    EXPECT_EQ(repairer->completed, 1);
    EXPECT_TRUE(repaired.empty()) << "an employee's repair raises no done callback";
    // The repairer still stands at the machine, so the extra time would show a second repair if
    // one were started.
    RunSeconds(0.5);
    EXPECT_EQ(repairer->started, 1) << "a machine in perfect order starts no repair";
}

TEST_F(ArcadeMachineTest, ThePlayerRepairsStandingStillAndWalkingAwayEndsTheRepairUnfinished) {
    store->SetData<float>("ArcadeMachine_A1_Maintenance", 0.02f);
    Ostrel::MachineCustomerQueue* line = MakeLine({0, 0, 1});
    ArcadeMachine* arcade = MakeArcade(line);
    Open(line);
    UnlockZone();
    Ostrel::Player* player = CreatePlayer({0.5f, 0, 5}, true);
    // The player is registered as the player character before any frame runs, so the machine can
    // find it when it looks for someone to repair it.
    Ostrel::PlayerCharacter::Register(player);
    ASSERT_TRUE(RunUntil([&] { return arcade->IsBeingRepaired; }, 1));
    EXPECT_TRUE(player->IsRepairing);
    EXPECT_FALSE(player->IsAvailableToRepair());
    // The maintenance object is checked one frame after the state changes, here and after the
    // repair ends, so it may follow the state with a frame's delay.
    Frame();
    EXPECT_TRUE(arcade->MaintenanceMode->activeSelf());
    // At 1.0 per second, 0.3 seconds raise 0.02 to about 0.32. The bounds 0.25 and 0.45 below
    // leave room for the frames around it.
    RunSeconds(0.3);
    player->transform()->SetPosition({10, 0, 5});
    Frames(2);
    EXPECT_FALSE(arcade->IsBeingRepaired);
    EXPECT_FALSE(player->IsRepairing);
    // Walking away still raises the callback, with false, unlike an employee's repair, which
    // raises none.
    ASSERT_EQ(repaired, std::vector<bool>{false});
    // The progress made so far is kept: the value neither falls back to 0.02 nor jumps to full.
    EXPECT_GT(arcade->Maintenance(), 0.25f);
    EXPECT_LT(arcade->Maintenance(), 0.45f);
    Frame();
    EXPECT_FALSE(arcade->MaintenanceMode->activeSelf());

    // Coming back starts a second repair from the value reached, so the remaining 0.7 or so fits
    // well within the 2 seconds allowed.
    player->transform()->SetPosition({0.5f, 0, 5});
    ASSERT_TRUE(RunUntil([&] { return repaired.size() == 2; }, 2));
    EXPECT_TRUE(repaired[1]);
    EXPECT_FLOAT_EQ(arcade->Maintenance(), 1.0f);
    EXPECT_FALSE(player->IsRepairing);
}

} // namespace
} // namespace MachinesTests
