/*
 * Follows a repairer through its round: queue worn machines, fetch the toolbox, walk to the head
 * of the queue, repair, bring the toolbox back and wait. Machines registered before Hire() are
 * judged when the repairer starts, while later ones join only when they raise their repair need,
 * so the order of Arcade() and Hire() matters in each test. The tests play the machine's part by
 * calling the repair handlers themselves, and read progress from the agent's destination, the
 * toolbox and the queue.
 */
#include "employee/EmployeeFixture.h"
#include "employee/WorkPlaceFakes.h"

#include "Employee/RepairerEmployee.h"

namespace EmployeeTests {
namespace {

using Ostrel::RepairerEmployee;
using Ostrel::EmployeeAnimationKeys::Repair;

// Stands in for the player as a second repairer. What matters is that a machine holds a repairer
// other than the employee; the returned values are fillers.
class OtherRepairer : public Engine::Component, public IRepairer {
public:
    float RepairingSpeed() const override { return 1; }
    bool IsAvailableToRepair() const override { return true; }
    void HandleRepairCompleted(IRepairable*) override {}
    void HandleRepairStarted() override {}
    int WorkerID() const override { return 0; }
    Engine::GameObject* WorkerObject() const override { return gameObject(); }
};

class RepairerTest : public EmployeeFixture {
protected:
    void SetUp() override {
        EmployeeFixture::SetUp();
        config = std::make_unique<Ostrel::RepairerConfig>();
        // Five equal entries give levels 0 to 4 the same walking speed, so the level only changes
        // the repair speed, whose list stops after three.
        config->moveSpeedPerLevel = {4, 4, 4, 4, 4};
        config->repairSpeedPerLevel = {0.1f, 0.2f, 0.3f};
        // The pick-up and drop points lie 3 apart, far beyond the 0.3 tolerance of Near(), so a
        // destination shows which of the two the repairer is heading for.
        repairers->ToolBoxPickupPoint = CreateObject("Toolbox Pick-up", {-6, 0, 0})->transform();
        repairers->ToolBoxDropPoint = CreateObject("Toolbox Drop", {-6, 0, 3})->transform();
        Frame();
    }
    // The id and maintenance are set before AddTarget, so whoever reacts to the registration
    // already sees the final values.
    FakeRepairable* Arcade(const std::string& name, Engine::Vector3 at, float maintenance, int id = 0) {
        auto* m = CreateObject(name, at)->AddComponent<FakeRepairable>();
        m->id = id;
        m->maintenance = maintenance;
        repairers->AddTarget(m);
        return m;
    }
    // The toolbox is handed over in the setup callback, while the object is still inactive, so the
    // repairer has it when it wakes. The frames afterwards let it start and choose its first
    // destination.
    void Hire() {
        toolbox = CreateObject("Toolbox");
        repairer = MakeEmployee<RepairerEmployee>("Repairer", {0, 0, 2}, config.get(),
                                                  [this](RepairerEmployee& r) { r.toolbox = toolbox; });
        Frames(3);
    }
    Engine::Vector3 Destination() const { return AgentOf(repairer)->destination(); }
    static bool Near(Engine::Vector3 a, Engine::Vector3 b) { return Engine::Vector3::Distance(a, b) < 0.3f; }

    std::unique_ptr<Ostrel::RepairerConfig> config;
    RepairerEmployee* repairer = nullptr;
    Engine::GameObject* toolbox = nullptr;
};

TEST_F(RepairerTest, RepairSpeedReadsOneLevelBehindAndStopsAtTheLastEntry) {
    Hire();
    // The index is the level minus one, held within the list: level 2 reads entry 1 (0.2), level 0
    // is raised to entry 0 (0.1), and level 4 would be entry 3 but falls back to entry 2 (0.3).
    const struct {
        int level;
        float speed;
    } cases[] = {{0, 0.1f}, {1, 0.1f}, {2, 0.2f}, {3, 0.3f}, {4, 0.3f}};
    for (const auto& c : cases) {
        repairer->SetCurrentLevel(c.level);
        EXPECT_FLOAT_EQ(repairer->RepairingSpeed(), c.speed) << "level " << c.level;
    }
}

TEST_F(RepairerTest, StartQueuesWornMachinesOfItsIdAndFetchesTheToolboxFirst) {
    // Maintenance of 0.9 is queued and 0.97 is not, so the limit at start lies between them. The
    // third machine is fully worn but has another id, so it is ignored.
    FakeRepairable* worn = Arcade("Arcade 1", {6, 0, 0}, 0.9f);
    Arcade("Arcade 2", {6, 0, 3}, 0.97f);
    Arcade("Other id", {6, 0, 6}, 0.0f, 2);
    Hire();
    ASSERT_EQ(repairer->Targets().size(), 1u);
    EXPECT_EQ(repairer->CurrentTarget(), worn);
    EXPECT_FALSE(toolbox->activeSelf());
    EXPECT_TRUE(Near(Destination(), {-6, 0, 0}));
}

TEST_F(RepairerTest, ItTakesTheToolboxRepairsOnlyAtItsTargetAndTakesItBack) {
    FakeRepairable* m = Arcade("Arcade", {6, 0, 0}, 0.5f);
    // This machine stands on the way to the target but is never registered, so passing it must not
    // make the repairer available.
    FakeRepairable* passing = CreateObject("Passing", {2, 0, 0})->AddComponent<FakeRepairable>();
    (void)passing;
    Hire();
    EXPECT_FALSE(repairer->IsAvailableToRepair());
    // The pick-up point is about 6.3 units away, some 1.6 s at speed 4, so 5 s leaves ample room.
    // The 12 units to the machine take about 3 s of the next limit of 8.
    ASSERT_TRUE(RunUntil([&] { return repairer->HasToolBox(); }, 5.0));
    EXPECT_TRUE(toolbox->activeSelf());
    EXPECT_TRUE(Near(Destination(), {6, 0, 0}));
    EXPECT_FALSE(repairer->IsAvailableToRepair()); // still at the pick-up point

    ASSERT_TRUE(RunUntil([&] { return repairer->IsAvailableToRepair(); }, 8.0));
    repairer->HandleRepairStarted();
    EXPECT_FALSE(AgentOf(repairer)->enabled());
    EXPECT_TRUE(AnimatorOf(repairer)->GetBool(Repair));
    // The machine is made whole before completion is reported, as the repairer may read its
    // maintenance again.
    m->maintenance = 1;
    repairer->HandleRepairCompleted(m);
    EXPECT_FALSE(AnimatorOf(repairer)->GetBool(Repair));
    EXPECT_TRUE(AgentOf(repairer)->enabled());
    EXPECT_TRUE(repairer->Targets().empty());
    EXPECT_TRUE(Near(Destination(), {-6, 0, 3}));

    ASSERT_TRUE(RunUntil([&] { return !repairer->HasToolBox(); }, 8.0));
    EXPECT_FALSE(toolbox->activeSelf());
    EXPECT_TRUE(Near(Destination(), repairer->WaitPosition()));
}

TEST_F(RepairerTest, ARepairOfAMachineOutsideItsQueueStillSendsItOn) {
    FakeRepairable* head = Arcade("Arcade 1", {6, 0, 0}, 0.5f);
    Hire();
    auto* stray = CreateObject("Stray", {3, 0, 0})->AddComponent<FakeRepairable>();
    // Starting a repair stops the agent. Completion has to start it again even for a machine that
    // was never queued, or the repairer would stay where it is.
    repairer->HandleRepairStarted();
    repairer->HandleRepairCompleted(stray);
    EXPECT_TRUE(AgentOf(repairer)->enabled());
    EXPECT_EQ(repairer->CurrentTarget(), head);
    EXPECT_TRUE(Near(Destination(), {-6, 0, 0}));
}

TEST_F(RepairerTest, CompletingTheSecondQueuedMachineKeepsTheHeadAsTarget) {
    FakeRepairable* head = Arcade("Arcade 1", {6, 0, 0}, 0.5f);
    FakeRepairable* second = Arcade("Arcade 2", {6, 0, 3}, 0.5f);
    Hire();
    ASSERT_EQ(repairer->Targets().size(), 2u);
    // Completion removes the machine that was passed in, not the front of the queue, so the head
    // stays the target.
    repairer->HandleRepairCompleted(second);
    ASSERT_EQ(repairer->Targets().size(), 1u);
    EXPECT_EQ(repairer->CurrentTarget(), head);
}

TEST_F(RepairerTest, OnlyARepairNeedQueuesAfterStartAndThePlayersFullRepairRemoves) {
    Hire();
    FakeRepairable* m = Arcade("Arcade", {6, 0, 0}, 1.0f);
    // Wear alone queues nothing once the repairer has started; it takes the repair-need callback
    // below.
    m->maintenance = 0.5f;
    Frame();
    EXPECT_TRUE(repairer->Targets().empty());
    m->maintenance = 0.04f;
    m->repairNeed.Invoke(m);
    EXPECT_EQ(repairer->CurrentTarget(), m);
    // The flag decides: with false the machine stays queued, with true and full maintenance it
    // leaves and the repairer goes to its waiting place.
    m->repaired.Invoke(m, false);
    EXPECT_EQ(repairer->Targets().size(), 1u);
    m->maintenance = 1;
    m->repaired.Invoke(m, true);
    EXPECT_TRUE(repairer->Targets().empty());
    EXPECT_TRUE(Near(Destination(), repairer->WaitPosition()));
}

TEST_F(RepairerTest, AMachineTheplayerIsRepairingOrThatIsDestroyedIsLeftAtOnce) {
    FakeRepairable* a = Arcade("Arcade 1", {6, 0, 0}, 0.5f);
    FakeRepairable* b = Arcade("Arcade 2", {6, 0, 3}, 0.5f);
    Hire();
    ASSERT_EQ(repairer->CurrentTarget(), a);
    // No callback is raised here, so the repairer has to notice the other worker by itself within
    // a frame and move on to the next machine.
    a->repairer = CreateObject("Player")->AddComponent<OtherRepairer>();
    Frame();
    EXPECT_EQ(repairer->CurrentTarget(), b);
    Engine::Object::Destroy(b->gameObject());
    Frames(2);
    EXPECT_EQ(repairer->CurrentTarget(), nullptr);
    EXPECT_TRUE(Near(Destination(), repairer->WaitPosition()));
}

} // namespace
} // namespace EmployeeTests
