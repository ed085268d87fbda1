// The queue of camera visits: order and timing of a sequence, skipped points, the default hold, the switch
// that lets sequences start, and that every visit completes once whatever becomes of its point or the camera.
#include "CameraFixture.h"

#include "engine/core/Time.h"

#include <memory>
#include <vector>

namespace CameraTests {
namespace {

// Visits are queued through the manager and wait for EnableCameraFocus; the frames run afterwards
// play them. The fixture logs each started and completed event with its game time, so a test can
// check both order and timing.
class CameraFocusTest : public CameraFixture {
protected:
    void SetUp() override {
        CameraFixture::SetUp();
        MakeCamera();
        // The listener owns both subscriptions. The events are process-wide and the callbacks
        // capture this fixture, so they must not outlive the test.
        Ostrel::CameraFocus::OnFocusStarted.Subscribe(listener, [this](Engine::Transform* t) {
            log.push_back({"start " + t->gameObject()->name, Engine::Time::GameTime()});
        });
        // The transform is null when the point no longer exists at completion, hence the "gone"
        // entry instead of a name.
        Ostrel::CameraFocus::OnFocusCompleted.Subscribe(listener, [this](Engine::Transform* t) {
            log.push_back(
                {"done " + (t ? t->gameObject()->name : std::string("gone")), Engine::Time::GameTime()});
        });
        Frames(2, kFrame);
    }
    struct Entry {
        std::string what;
        float at;
    };
    // A callback that counts how often it ran.
    std::function<void()> Counter(std::shared_ptr<int> count) {
        // The callback shares ownership of the count, so it can still run after the test body has
        // returned, for example while the scene is torn down.
        return [count] { ++*count; };
    }
    // Lets a sequence start, then runs until it has ended.
    bool RunUntilSequenceEnds() {
        // The short run comes first because the loop below would end at once if isFocusing were
        // not set yet. The loop is capped at 600 frames, 10 s at this frame time, and a sequence
        // still running then gives false.
        RunSeconds(0.1, kFrame);
        for (int i = 0; i < 600 && focus->isFocusing; ++i)
            Frame(kFrame);
        return !focus->isFocusing;
    }
    std::vector<Entry> log;
};

TEST_F(CameraFocusTest, ThreeVisitsPlayInOrderAfterOneWaitThenOneSmoothReturn) {
    Engine::Transform* a = Create("A", {10, 0, 0})->transform();
    Engine::Transform* b = Create("B", {0, 0, 10})->transform();
    Engine::Transform* c = Create("C", {-10, 0, 0})->transform();
    manager->AddToFocusList(a, 0, {}, {}, {});
    manager->AddToFocusList(b, 0.45f, {}, {}, {});
    manager->AddToFocusList(c, 1.0f, {}, {}, {});
    // Queuing alone starts nothing, so all three visits are still counted here.
    EXPECT_EQ(focus->FocusTargetsCount(), 3);
    manager->EnableCameraFocus();
    const float t0 = Engine::Time::GameTime();
    RunSeconds(0.1, kFrame);
    EXPECT_TRUE(focus->isFocusing);
    EXPECT_FALSE(follow->isFollowEnabled) << "following stops for the sequence";

    // With the 0.1 s above this makes 5.1 s, enough for the last visit to end at 4.0 s.
    RunSeconds(5, kFrame);
    ASSERT_EQ(log.size(), 6u);
    const char* order[] = {"start A", "done A", "start B", "done B", "start C", "done C"};
    // Each visit: 0.55 s of travel, then its hold (0 asks for the default 0.65 s).
    const float expected[] = {0.25f, 0.25f + 0.55f + 0.65f, 1.45f, 1.45f + 0.55f + 0.45f,
                              2.45f, 2.45f + 1.55f};
    // The wait of 0.25 s comes once, before A. A ends at 0.25 + 0.55 + 0.65 = 1.45, B at 1.45 +
    // 0.55 + 0.45 = 2.45 and C at 2.45 + 0.55 + 1.0 = 4.0; each visit starts at the moment the one
    // before it ends. The tolerance of 2.5 frames is about 0.04 s.
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(order[i]);
        EXPECT_EQ(log[i].what, order[i]);
        EXPECT_NEAR(log[i].at - t0, expected[i], 2.5 * kFrame);
    }
    EXPECT_FALSE(focus->isFocusing);
    EXPECT_TRUE(follow->isFollowEnabled);
    EXPECT_EQ(focus->FocusTargetsCount(), 0);
}

TEST_F(CameraFocusTest, AVisitFliesToThePointWithTheFocusOffsetAndTilt) {
    Engine::Transform* a = Create("A", {10, 0, 4})->transform();
    bool arrivedThere = false;
    manager->AddToFocusList(a, 0, {},
                            [&] {
                                // The pose is checked inside the arrival callback, before the
                                // camera moves on. From the point at (10, 0, 4) to (10, 9, -2) the
                                // offset is 9 up and 6 back.
                                ExpectNear(cameraTransform()->position(), {10, 9, -2});
                                EXPECT_NEAR(cameraTransform()->eulerAngles().x, 60, 0.01f);
                                arrivedThere = true;
                            },
                            {});
    manager->EnableCameraFocus();
    RunSeconds(1.0, kFrame);
    // The flag proves that the callback ran; without it the checks inside could be passed over
    // unnoticed. Arrival is due at 0.25 + 0.55 = 0.8 s, within the second that was run.
    EXPECT_TRUE(arrivedThere);
}

TEST_F(CameraFocusTest, APointGoneOrInactiveByItsTurnIsSkippedButStillCompletes) {
    Engine::GameObject* hidden = Create("Hidden", {10, 0, 0});
    Engine::GameObject* destroyed = Create("Destroyed", {0, 0, 10});
    auto completed = std::make_shared<int>(0);
    auto arrived = std::make_shared<int>(0);
    manager->AddToFocusList(hidden->transform(), 0, {}, Counter(arrived), Counter(completed));
    manager->AddToFocusList(destroyed->transform(), 0, {}, Counter(arrived), Counter(completed));
    // Both points are valid when queued and are lost only afterwards, so it is the check at their
    // turn that has to catch them.
    hidden->SetActive(false);
    Engine::Object::Destroy(destroyed);
    const Engine::Vector3 before = cameraTransform()->position();
    manager->EnableCameraFocus();
    // This is just past the 0.25 s wait. Two visits with travel and hold would take 2.4 s more, so
    // both completions by now show that a skipped point costs neither.
    RunSeconds(0.3, kFrame);
    EXPECT_EQ(*completed, 2);
    EXPECT_EQ(*arrived, 0);
    EXPECT_TRUE(log.empty()) << "no visit was played";
    ExpectNear(cameraTransform()->position(), before, 0.05f);
}

TEST_F(CameraFocusTest, VisitsWaitUntilFocusingIsOnAndASequenceOutlivesTheSwitch) {
    Engine::Transform* a = Create("A", {10, 0, 0})->transform();
    Engine::Transform* b = Create("B", {-10, 0, 0})->transform();
    auto completed = std::make_shared<int>(0);
    manager->AddToFocusList(a, 0, {}, {}, Counter(completed));
    // A visit with the default hold needs 1.45 s in all, so 3 s would have shown it if it could
    // start without the switch.
    RunSeconds(3, kFrame);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(focus->FocusTargetsCount(), 1);

    manager->EnableCameraFocus();
    // Half a second is past the initial wait, so A is under way when the switch goes off. The
    // switch decides only whether a sequence may begin; B is added with it off and still plays.
    RunSeconds(0.5, kFrame);
    focus->ToggleFocus(false);
    manager->AddToFocusList(b, 0, {}, {}, Counter(completed));
    RunSeconds(3, kFrame);
    EXPECT_EQ(*completed, 2) << "a visit added during the sequence joins it";
    EXPECT_FALSE(focus->isFocusing);
}

TEST_F(CameraFocusTest, EveryVisitCompletesOnceWhenTheCameraGoesAwayMidSequence) {
    Engine::Transform* a = Create("A", {10, 0, 0})->transform();
    Engine::Transform* b = Create("B", {-10, 0, 0})->transform();
    auto first = std::make_shared<int>(0);
    auto second = std::make_shared<int>(0);
    manager->AddToFocusList(a, 1, {}, {}, Counter(first));
    manager->AddToFocusList(b, 1, {}, {}, Counter(second));
    manager->EnableCameraFocus();
    RunSeconds(0.5, kFrame); // travelling to A
    // The manager and the visit queue sit on the same object as the camera, so they go with it. A
    // is cut off in its travel and B has not begun, yet each owner must hear of completion exactly
    // once. The fixture's camera, focus and manager pointers must not be used after this.
    Engine::Object::Destroy(camera->gameObject());
    RunSeconds(3, kFrame);
    EXPECT_EQ(*first, 1);
    EXPECT_EQ(*second, 1);
}

TEST_F(CameraFocusTest, AHoldOfZeroUsesTheDefaultHold) {
    focus->defaultFocusTime = 2;
    Engine::Transform* a = Create("A", {10, 0, 0})->transform();
    manager->AddToFocusList(a, 0, {}, {}, {});
    manager->EnableCameraFocus();
    RunSeconds(4, kFrame);
    ASSERT_EQ(log.size(), 2u);
    // The time between the two events leaves out the initial wait: 0.55 s of travel and the 2 s
    // hold make 2.55 s.
    EXPECT_NEAR(log[1].at - log[0].at, 0.55f + 2, 2.5 * kFrame);
}

TEST_F(CameraFocusTest, AfterTheSequenceTheCameraGlidesBackToTheFollowPoseInOneSecond) {
    Engine::Transform* a = Create("A", {10, 0, 0})->transform();
    manager->AddToFocusList(a, 0.1f, {}, {}, {});
    manager->EnableCameraFocus();
    // The sequence counts as over once the last hold ends, and the glide back begins from there,
    // so the half-second steps below are measured from its start.
    ASSERT_TRUE(RunUntilSequenceEnds());
    EXPECT_TRUE(follow->transitioning);
    const Engine::Vector3 start = cameraTransform()->position();
    RunSeconds(0.5, kFrame);
    const Engine::Vector3 halfway = cameraTransform()->position();
    EXPECT_GT(Engine::Vector3::Distance(halfway, start), 1);
    // Together with the first half this is 1.05 s, just past the end of the one-second glide. The
    // player stands at the origin, so the follow pose is 16 up and 8 back.
    RunSeconds(0.55, kFrame);
    EXPECT_FALSE(follow->transitioning);
    ExpectNear(cameraTransform()->position(), {0, 16, -8}, 0.01f);
    const Engine::Vector3 look = cameraTransform()->forward();
    const Engine::Vector3 toTarget = (target->position() - cameraTransform()->position()).Normalized();
    ExpectNear(look, toTarget, 1e-3f);
}

using NoCameraTest = CameraFixture;

// No camera is made here, so there is no manager to take the request. The completion must run
// inside the call itself, since no frame follows; a caller waiting for it would otherwise never go
// on.
TEST_F(NoCameraTest, WithoutACameraManagerAVisitCompletesAtOnce) {
    auto completed = std::make_shared<int>(0);
    Ostrel::ICameraFocusQueue::RequestVisit(Create("A")->transform(), 1, {}, {},
                                            [completed] { ++*completed; });
    EXPECT_EQ(*completed, 1);
}

// The manager exists but its cameraFocus is null, which has to end the same way as having no
// manager.
TEST_F(NoCameraTest, AManagerWithoutAVisitQueueCompletesAtOnce) {
    MakeCamera(true, false);
    auto completed = std::make_shared<int>(0);
    Ostrel::ICameraFocusQueue::RequestVisit(Create("A")->transform(), 1, {}, {},
                                            [completed] { ++*completed; });
    EXPECT_EQ(*completed, 1);
}

TEST_F(NoCameraTest, ASecondManagerRemovesItselfAndTheFirstStaysTheQueue) {
    MakeCamera();
    Ostrel::CameraManager* first = manager;
    // The reference turns null once the object it refers to is destroyed, which a raw pointer
    // could not show. The frame after it gives the removal time to happen.
    Engine::Ref<Ostrel::CameraManager> second = Create("Other Camera")->AddComponent<Ostrel::CameraManager>();
    Frame(kFrame);
    EXPECT_FALSE(second);
    EXPECT_EQ(Ostrel::CameraManager::Instance(), first);
    EXPECT_EQ(Ostrel::ICameraFocusQueue::Instance(), first);
}

} // namespace
} // namespace CameraTests
