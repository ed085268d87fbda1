/*
 * Tests what an employee does whatever its kind: the saved level, the walking speed that follows
 * from it, and the lock while the camera shows an upgrade. A test builds a PlainEmployee, upgrades
 * it and then ends the queued visit by hand through the fake camera, which is what brings control
 * back to HandleFocusTargetEnded. The camera has to be made before the upgrade, because an upgrade
 * without one unlocks at once. The save store links the tests of persistence: the level is found
 * again by the employee's name.
 */
#include "employee/EmployeeFixture.h"

#include "engine/core/Transform.h"

namespace EmployeeTests {
namespace {

using Ostrel::EmployeeBase;
using Ostrel::EmployeeConfig;

// The base alone, counting the re-choices a kind would make after a camera visit.
class PlainEmployee : public EmployeeBase {
public:
    int rechoices = 0;
    // The base handler runs first, so the count rises only after its work is done. The comparison
    // keeps visits to other targets out of the count.
    void HandleFocusTargetEnded(Engine::Transform* target) override {
        EmployeeBase::HandleFocusTargetEnded(target);
        if (target == transform()) ++rechoices;
    }
};

class EmployeeBaseTest : public EmployeeFixture {
protected:
    void SetUp() override {
        EmployeeFixture::SetUp();
        config = std::make_unique<EmployeeConfig>();
        // The index is the level, and the three speeds differ, so the agent's speed alone shows
        // which level was read: 2 for level 0, 4 for level 1, 6 for level 2.
        config->moveSpeedPerLevel = {2.0f, 4.0f, 6.0f};
    }
    // The name is also the tail of the save key, so two employees made with the same name read the
    // same level.
    PlainEmployee* Make(const std::string& name = "Cleaner Employee") {
        PlainEmployee* e = MakeEmployee<PlainEmployee>(name, {0, 0, 0}, config.get());
        Frame();
        return e;
    }
    // Walks the employee long enough to be at full speed.
    void WalkAtSpeed(EmployeeBase* e) {
        // At the first speed of 2, one second covers at most 2 of the 20 units, so the employee is
        // still walking when the helper returns.
        e->Movement()->MoveTo({20, 0, 0});
        RunSeconds(1.0);
        ASSERT_GT(MoveSpeedOf(e), 1.0f);
    }
    // Employees get this as a raw pointer. The test owns it, and it outlives TearDown because
    // members are destroyed after that.
    std::unique_ptr<EmployeeConfig> config;
};

TEST_F(EmployeeBaseTest, ANewEmployeeReadsLevelZeroAndWalksAtTheFirstSpeed) {
    PlainEmployee* e = Make();
    EXPECT_EQ(e->DataKey(), "employee_Cleaner Employee");
    EXPECT_EQ(e->CurrentLevel(), 0);
    // Reading the level writes nothing; the key first appears with an upgrade.
    EXPECT_FALSE(store->HasKey("employee_Cleaner Employee"));
    e->Movement()->MoveTo({10, 0, 0});
    EXPECT_FLOAT_EQ(AgentOf(e)->speed, 2.0f);
    EXPECT_FLOAT_EQ(e->Movement()->MaxSpeed, 2.0f);
}

TEST_F(EmployeeBaseTest, AnUpgradeSavesTheLevelStopsForTheVisitThenWalksFaster) {
    FakeCameraQueue* camera = MakeCamera();
    PlainEmployee* e = Make();
    WalkAtSpeed(e);
    const float before = MoveSpeedOf(e);

    e->UpgradeEmployee();
    // The default of -1 tells a missing key apart from a saved level.
    EXPECT_EQ(store->GetData<int>("employee_Cleaner Employee", -1), 1);
    EXPECT_EQ(e->CurrentLevel(), 1);
    EXPECT_TRUE(e->Movement()->AgentIsLocked);
    EXPECT_FALSE(AgentOf(e)->enabled());
    ASSERT_EQ(camera->visits.size(), 1u);
    EXPECT_EQ(camera->visits[0].target.Get(), e->transform());
    EXPECT_FLOAT_EQ(camera->visits[0].focusTime, 1.0f);

    // The walking speed ramps down over 0.35 s instead of snapping to 0.
    RunSeconds(0.2);
    // After 0.2 s the 0.35 s ramp is still under way, so the value lies strictly between 0 and the
    // earlier speed. The next 0.3 s bring the total to 0.5 s, past its end.
    const float midway = MoveSpeedOf(e);
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, before);
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(MoveSpeedOf(e), 0.0f);

    // A walking request while locked is dropped with the error line.
    e->Movement()->MoveTo({0, 0, 10});
    EXPECT_TRUE(LogContains("Agent is null or disabled"));
    EXPECT_FALSE(AgentOf(e)->enabled());
    EXPECT_EQ(e->rechoices, 0);

    // Playing the visit runs its arrival and then its end. The end releases the lock, enables the
    // agent and gives the one re-choice.
    camera->Play(0);
    EXPECT_FALSE(e->Movement()->AgentIsLocked);
    EXPECT_TRUE(AgentOf(e)->enabled());
    EXPECT_EQ(e->rechoices, 1);
    e->Movement()->MoveTo({0, 0, 10});
    EXPECT_FLOAT_EQ(AgentOf(e)->speed, 4.0f);
}

TEST_F(EmployeeBaseTest, WithoutACameraAnUpgradedEmployeeIsUnlockedAtOnce) {
    PlainEmployee* e = Make();
    e->UpgradeEmployee();
    EXPECT_EQ(e->CurrentLevel(), 1);
    EXPECT_FALSE(e->Movement()->AgentIsLocked);
    EXPECT_EQ(e->rechoices, 1);
    e->Movement()->MoveTo({5, 0, 0});
    EXPECT_TRUE(AgentOf(e)->enabled());
    EXPECT_FALSE(LogContains("Agent is null or disabled"));
}

// The lock is not counted per visit: two upgrades lock, one ended visit unlocks, and the second
// end leaves it unlocked.
TEST_F(EmployeeBaseTest, TwoQuickUpgradesQueueTwoVisitsAndTheFirstEndUnlocks) {
    FakeCameraQueue* camera = MakeCamera();
    PlainEmployee* e = Make();
    e->UpgradeEmployee();
    e->UpgradeEmployee();
    EXPECT_EQ(e->CurrentLevel(), 2);
    ASSERT_EQ(camera->visits.size(), 2u);
    camera->Play(0);
    EXPECT_FALSE(e->Movement()->AgentIsLocked);
    e->Movement()->MoveTo({5, 0, 0});
    EXPECT_FLOAT_EQ(AgentOf(e)->speed, 6.0f);
    camera->Play(1);
    EXPECT_FALSE(e->Movement()->AgentIsLocked);
}

TEST_F(EmployeeBaseTest, TheVisitPlaysTheUpgradeEffectWhenTheCameraArrives) {
    FakeCameraQueue* camera = MakeCamera();
    PlainEmployee* e = Make();
    Engine::GameObject* vfxObject = CreateObject("Upgrade VFX");
    // The object sleeps while the component is added, so playOnAwake is cleared before it can take
    // effect and a playing effect can only come from the visit.
    vfxObject->SetActive(false);
    auto* vfx = vfxObject->AddComponent<Engine::ParticleSystem>();
    vfx->playOnAwake = false;
    vfxObject->SetActive(true);
    e->upgradeEmployeeVFX = vfx;
    e->UpgradeEmployee();
    EXPECT_FALSE(vfx->isPlaying());
    camera->visits[0].onFocus();
    EXPECT_TRUE(vfx->isPlaying());
}

TEST_F(EmployeeBaseTest, AVisitThatEndsAfterTheEmployeeIsGoneDoesNothing) {
    FakeCameraQueue* camera = MakeCamera();
    PlainEmployee* e = Make();
    e->UpgradeEmployee();
    // The queue still holds the visit's callbacks after the employee is destroyed. The frame lets
    // the destruction take effect before they run.
    Engine::Object::Destroy(e->gameObject());
    Frame();
    camera->Play(0); // must not touch the destroyed employee
    EXPECT_EQ(store->GetData<int>("employee_Cleaner Employee", -1), 1);
}

TEST_F(EmployeeBaseTest, TheLevelSurvivesARestartAndIsSharedByName) {
    PlainEmployee* e = Make("Carrier Employee");
    e->UpgradeEmployee();
    Restart();
    CreateObject("Floor")->AddComponent<Engine::NavMeshSurface>()->size = {60, 60};
    PlainEmployee* again = Make("Carrier Employee");
    EXPECT_EQ(again->CurrentLevel(), 1);
    again->Movement()->MoveTo({5, 0, 0});
    EXPECT_FLOAT_EQ(AgentOf(again)->speed, 4.0f);
}

TEST_F(EmployeeBaseTest, AWalkAskedForBeforeTheAgentStandsOnTheMeshStartsOnceItDoes) {
    // The start at 100 lies outside the 60 by 60 floor. Make() is not used because it places the
    // employee at the origin.
    PlainEmployee* e = MakeEmployee<PlainEmployee>("Cleaner Employee", {100, 0, 100}, config.get());
    Frame();
    ASSERT_FALSE(AgentOf(e)->isOnNavMesh());
    e->Movement()->MoveTo({5, 0, 0});
    // Only the position changes here. No second MoveTo follows, so the walk must come from the
    // request made off the mesh.
    e->transform()->SetPosition({0, 0, 0});
    RunSeconds(0.5);
    EXPECT_LT(Engine::Vector3::Distance(AgentOf(e)->destination(), {5, 0, 0}), 0.3f);
    EXPECT_GT(e->transform()->position().x, 0.3f);
}

TEST_F(EmployeeBaseTest, ALevelPastTheListsIsLoggedAndReadsTheLastEntry) {
    // With a single entry, level 1 is already past the end: the error is logged and the speed
    // stays at the last entry, 2.
    config->moveSpeedPerLevel = {2.0f};
    PlainEmployee* e = Make();
    e->UpgradeEmployee();
    EXPECT_TRUE(LogContains("has no moveSpeedPerLevel entry for level 1"));
    e->Movement()->MoveTo({5, 0, 0});
    EXPECT_FLOAT_EQ(AgentOf(e)->speed, 2.0f);
}

} // namespace
} // namespace EmployeeTests
