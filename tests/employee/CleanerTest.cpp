/*
 * Follows a CleanerEmployee from the unlocking of its zone through queueing, choosing and cleaning
 * places to the walk back to its wait position. Places of its id enter the queue when the registry
 * reports them below full cleanliness, or when they raise depleted; the target is then the nearest
 * usable one, not the front of the queue. The tests set a place's cleanliness first and raise the
 * event or call the cleaner afterwards, because the cleaner judges the place by its current value.
 */
#include "employee/EmployeeFixture.h"
#include "employee/WorkPlaceFakes.h"

#include "Employee/CleanerEmployee.h"
#include "Zone/Zone.h"

namespace EmployeeTests {
namespace {

using Ostrel::CleanerEmployee;
using Ostrel::EmployeeAnimationKeys::Sweep;

// Another cleaning worker (the player, as the places see it).
class OtherCleaner : public Engine::Component, public ICleaner {
public:
    // The tests use this worker only to occupy a place, so the fixed answers here and below just
    // complete the interface.
    float CleaningSpeed() const override { return 1; }
    ICleanable* CleanableTarget() const override { return nullptr; }
    bool IsAvailableToClean(ICleanable*) override { return true; }
    void HandleCleaningCompleted(ICleanable*) override {}
    void HandleCleaningStarted(ICleanable*) override {}
    int WorkerID() const override { return 0; }
    Engine::GameObject* WorkerObject() const override { return gameObject(); }
};

class CleanerTest : public EmployeeFixture {
protected:
    void SetUp() override {
        EmployeeFixture::SetUp();
        config = std::make_unique<Ostrel::CleanerConfig>();
        config->moveSpeedPerLevel = {4};
        // Two different speeds, so that an upgrade shows in CleaningSpeed().
        config->cleaningSpeedPerLevel = {0.5f, 1.0f};
        zone = CreateObject("Cleaner Zone")->AddComponent<Ostrel::Zone>();
        Frame();
    }
    FakeCleanable* Place(const std::string& name, Engine::Vector3 at, float cleanliness, int id = 0) {
        auto* p = CreateObject(name, at)->AddComponent<FakeCleanable>();
        p->id = id;
        p->cleanliness = cleanliness;
        // Comes after id and cleanliness are set, because a cleaner already at work decides during
        // this call whether to queue the place.
        cleaners->AddTarget(p);
        return p;
    }
    // The position given here also becomes the place the cleaner returns to when nothing is left
    // to clean.
    CleanerEmployee* Hire(Engine::Vector3 at = {0, 0, 0}) {
        cleaner = MakeEmployee<CleanerEmployee>("Cleaner", at, config.get(),
                                                [this](CleanerEmployee& c) { c.DependentZone = zone; });
        zone->ChangeState("Unlocked");
        Frames(3);
        // EXPECT rather than ASSERT, since the fatal form needs a function that returns void.
        EXPECT_TRUE(cleaner->IsReady());
        return cleaner;
    }
    Engine::Vector3 Destination() const { return AgentOf(cleaner)->destination(); }
    static bool Near(Engine::Vector3 a, Engine::Vector3 b) { return Engine::Vector3::Distance(a, b) < 0.3f; }

    std::unique_ptr<Ostrel::CleanerConfig> config;
    Ostrel::Zone* zone = nullptr;
    CleanerEmployee* cleaner = nullptr;
};

TEST_F(CleanerTest, ItStaysIdleUntilItsZoneIsUnlocked) {
    Place("PC 1", {5, 0, 0}, 0.5f);
    cleaner = MakeEmployee<CleanerEmployee>("Cleaner", {0, 0, 0}, config.get(),
                                            [this](CleanerEmployee& c) { c.DependentZone = zone; });
    // The place is dirty and registered before the hire, yet five frames behind a locked zone
    // leave the queue empty. Nothing is lost by that: once unlocked, the cleaner reads the
    // registry and finds it.
    Frames(5);
    EXPECT_FALSE(cleaner->IsReady());
    EXPECT_TRUE(cleaner->Targets().empty());
    zone->ChangeState("Unlocked");
    Frames(2);
    EXPECT_TRUE(cleaner->IsReady());
    EXPECT_EQ(cleaner->Targets().size(), 1u);
}

TEST_F(CleanerTest, StartAndRegistryUpdatesQueueEveryPlaceOfItsIdBelowFull) {
    FakeCleanable* half = Place("PC 1", {5, 0, 0}, 0.5f);
    Place("PC 2", {6, 0, 0}, 1.0f);
    Place("Other id", {7, 0, 0}, 0.1f, 3);
    Hire();
    ASSERT_EQ(cleaner->Targets().size(), 1u);
    EXPECT_EQ(cleaner->Targets().front().Get(), half);

    // At 0.99 the place is barely dirty, but anything below 1 counts when the registry reports it.
    // Only membership is checked, not the position in the queue.
    FakeCleanable* late = Place("PC 3", {9, 0, 0}, 0.99f);
    EXPECT_EQ(cleaner->Targets().size(), 2u);
    EXPECT_TRUE(std::any_of(cleaner->Targets().begin(), cleaner->Targets().end(),
                            [late](const Engine::Ref<ICleanable>& r) { return r.Get() == late; }));
}

// Once a place is registered, its value is not watched: at 0.6 it would have been queued on
// registration, but now a frame passes and nothing happens. Only the depleted event brings it in,
// and raising it twice must not queue it twice.
TEST_F(CleanerTest, OnlyADepletionQueuesAPlaceAfterStart) {
    Hire();
    FakeCleanable* pc = CreateObject("PC", {5, 0, 0})->AddComponent<FakeCleanable>();
    cleaners->AddTarget(pc); // clean when registered
    EXPECT_TRUE(cleaner->Targets().empty());
    pc->cleanliness = 0.6f;
    Frame();
    EXPECT_TRUE(cleaner->Targets().empty());
    pc->cleanliness = 0.04f;
    pc->depleted.Invoke(pc);
    pc->depleted.Invoke(pc); // raised at every update below the threshold
    EXPECT_EQ(cleaner->Targets().size(), 1u);
    EXPECT_EQ(cleaner->CurrentTarget(), pc);
}

// The far place is registered first and stays at the front, 8 units away, while the target is the
// one at 3 units. Queue order and choice are separate things.
TEST_F(CleanerTest, ItWalksToTheNearestDirtyPlaceWhateverTheQueueOrder) {
    FakeCleanable* far = Place("Far", {8, 0, 0}, 0.2f);
    FakeCleanable* near = Place("Near", {-3, 0, 0}, 0.2f);
    Hire();
    EXPECT_EQ(cleaner->Targets().front().Get(), far);
    EXPECT_EQ(cleaner->CurrentTarget(), near);
    EXPECT_TRUE(Near(Destination(), {-3, 0, 0}));
}

TEST_F(CleanerTest, AFullyCleanNearestPlaceIsDroppedAndTheNextDirtyOneTaken) {
    FakeCleanable* near = Place("Near", {3, 0, 0}, 0.2f);
    FakeCleanable* far = Place("Far", {8, 0, 0}, 0.2f);
    Hire();
    ASSERT_EQ(cleaner->CurrentTarget(), near);
    near->cleanliness = 1.0f; // cleaned meanwhile, with no event for the cleaner
    // Called directly because no event announced the change. The choice meets the near place at
    // 1.0, removes it from the queue and goes on to the next, so the count falls from two to one.
    cleaner->SetCurrentTarget();
    EXPECT_EQ(cleaner->CurrentTarget(), far);
    EXPECT_EQ(cleaner->Targets().size(), 1u);
    EXPECT_TRUE(Near(Destination(), {8, 0, 0}));
}

TEST_F(CleanerTest, ThePlayerCleaningItsTargetFullySendsItOnOrHome) {
    FakeCleanable* a = Place("A", {3, 0, 0}, 0.2f);
    Place("B", {8, 0, 0}, 0.2f);
    // Hired away from the origin, so the last check proves a return to the cleaner's own post and
    // not to a default position.
    Hire({0, 0, 1});
    ASSERT_EQ(cleaner->CurrentTarget(), a);
    a->cleanliness = 1;
    a->completed.Invoke(a, true);
    EXPECT_TRUE(Near(Destination(), {8, 0, 0}));
    ICleanable* b = cleaner->CurrentTarget();
    ASSERT_NE(b, nullptr);
    static_cast<FakeCleanable*>(b)->cleanliness = 1;
    static_cast<FakeCleanable*>(b)->completed.Invoke(b, true);
    EXPECT_EQ(cleaner->CurrentTarget(), nullptr);
    EXPECT_TRUE(Near(Destination(), {0, 0, 1}));
}

TEST_F(CleanerTest, APartialCleaningByThePlayerKeepsThePlaceQueued) {
    FakeCleanable* a = Place("A", {3, 0, 0}, 0.2f);
    Hire();
    // The false flag says the cleaning stopped short of full, so the place keeps both its entry in
    // the queue and its role as target.
    a->completed.Invoke(a, false);
    EXPECT_EQ(cleaner->Targets().size(), 1u);
    EXPECT_EQ(cleaner->CurrentTarget(), a);
}

TEST_F(CleanerTest, ItCleansOnlyItsOwnTargetOnceItHasArrived) {
    FakeCleanable* target = Place("Target", {6, 0, 0}, 0.2f);
    // Never registered, and right on the way to the target at x = 6. The cleaner passes it and
    // must refuse it both before and after arriving.
    FakeCleanable* other = CreateObject("Passing", {3, 0, 0})->AddComponent<FakeCleanable>();
    Hire();
    EXPECT_FALSE(cleaner->IsAvailableToClean(target)); // still 6 away
    EXPECT_FALSE(cleaner->IsAvailableToClean(other));
    ASSERT_TRUE(RunUntil([&] { return cleaner->IsAvailableToClean(target); }, 5.0));
    EXPECT_FALSE(cleaner->IsAvailableToClean(other));

    cleaner->HandleCleaningStarted(target);
    // The agent is switched off while sweeping and must be on again before the next destination is
    // set, as a disabled agent cannot take one.
    EXPECT_FALSE(AgentOf(cleaner)->enabled());
    EXPECT_TRUE(AnimatorOf(cleaner)->GetBool(Sweep));
    EXPECT_FLOAT_EQ(cleaner->CleaningSpeed(), 0.5f);

    // Full before the completion call, so the place leaves the queue instead of being chosen
    // again.
    target->cleanliness = 1;
    cleaner->HandleCleaningCompleted(target);
    EXPECT_FALSE(AnimatorOf(cleaner)->GetBool(Sweep));
    EXPECT_TRUE(AgentOf(cleaner)->enabled());
    EXPECT_TRUE(cleaner->Targets().empty());
    EXPECT_EQ(cleaner->CurrentTarget(), nullptr);
    EXPECT_TRUE(Near(Destination(), cleaner->WaitPosition()));
}

TEST_F(CleanerTest, ADestroyedOrTakenTargetIsGivenUpWithinAFrame) {
    FakeCleanable* a = Place("A", {3, 0, 0}, 0.2f);
    FakeCleanable* b = Place("B", {8, 0, 0}, 0.2f);
    Hire();
    ASSERT_EQ(cleaner->CurrentTarget(), a);
    auto* player = CreateObject("Player")->AddComponent<OtherCleaner>();
    // An occupied place is skipped but not removed from the queue, which is why it can be chosen
    // again later without a new event.
    a->cleaner = player;
    Frame();
    EXPECT_EQ(cleaner->CurrentTarget(), b);

    Engine::Object::Destroy(b->gameObject());
    // Two frames: the object is destroyed at the end of the first, and the cleaner misses it in
    // the second.
    Frames(2);
    EXPECT_EQ(cleaner->CurrentTarget(), nullptr); // a is still taken
    EXPECT_TRUE(Near(Destination(), cleaner->WaitPosition()));

    a->cleaner.Reset(); // the player walked off before it was clean
    Frame();
    EXPECT_EQ(cleaner->CurrentTarget(), a);
}

TEST_F(CleanerTest, AnUpgradeVisitEndsWithAReChoice) {
    FakeCleanable* a = Place("A", {3, 0, 0}, 0.2f);
    FakeCameraQueue* camera = MakeCamera();
    Hire();
    // With a camera present the cleaner is locked until the visit has been played, but the new
    // cleaning speed already applies.
    cleaner->UpgradeEmployee();
    EXPECT_FLOAT_EQ(cleaner->CleaningSpeed(), 1.0f);
    a->cleanliness = 1;
    a->completed.Invoke(a, true); // the re-choice while locked cannot walk
    EXPECT_TRUE(LogContains("Agent is null or disabled"));
    // Added during the lock, so the cleaner can walk there only after Play(0) ends the visit and
    // makes it choose afresh.
    FakeCleanable* b = Place("B", {-4, 0, 0}, 0.3f);
    camera->Play(0);
    EXPECT_EQ(cleaner->CurrentTarget(), b);
    EXPECT_TRUE(Near(Destination(), {-4, 0, 0}));
}

} // namespace
} // namespace EmployeeTests
