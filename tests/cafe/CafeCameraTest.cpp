// The default café's main camera: it follows the player, takes a room's pose inside a room, and a zone
// unlocked by payment sends it on a visit that plays and glides back.
#include "CafeFixture.h"

#include "Camera/CameraFocus.h"
#include "Camera/CameraFollow.h"
#include "Camera/CameraManager.h"
#include "Camera/FocusTargetManager.h"
#include "PaymentHandler/ZonePaymentHandler.h"
#include "Zone/Zone.h"

#include "engine/visuals/Camera.h"

#include <string>
#include <vector>

namespace CafeTests {
namespace {

// Plays the café with the real player and compares the main camera's transform with poses computed
// from the player's position. SetUp starts the game first and then fetches the manager, its follow
// part and its focus part, which the tests share. Following and visiting take turns: a visit
// switches following off, and its end switches it on again with a transition back. Listener is an
// empty component that serves as the subscriber for the visit event.
class Listener : public Engine::Component {};

class CafeCameraTest : public CafeFixture {
protected:
    void SetUp() override {
        CafeFixture::SetUp();
        StartGame();
        // Looked up only after StartGame, which loads the scenes these objects live in.
        cameras = Ostrel::CameraManager::Instance();
        ASSERT_NE(cameras, nullptr);
        follow = cameras->GetCameraFollow();
        focus = cameras->GetCameraFocus();
        ASSERT_NE(follow, nullptr);
        ASSERT_NE(focus, nullptr);
        // Ties the view to the manager: cameraTransform() is the transform of the camera that is
        // really in use.
        ASSERT_EQ(Engine::Camera::main()->gameObject(), cameras->gameObject());
    }
    Engine::Transform* cameraTransform() const { return cameras->transform(); }
    // Where the follow camera puts itself outside rooms once it has settled.
    Engine::Vector3 OutsidePose() const {
        // Takes the camera to look along positive z. With the player at (2, 0, -4), height 10 and
        // distance 8, the pose is (2, 10, -12).
        const Engine::Vector3 p = player()->transform()->position();
        return {p.x, p.y + follow->height, p.z - follow->distance};
    }

    // The follow pose for the camera's present heading, distance and height (inside a room or not).
    Engine::Vector3 FollowPose() const {
        const Engine::Vector3 p = player()->transform()->position();
        // Only the heading is used; with the camera's downward tilt left in, f would be shorter on
        // the ground and the distance would come out too small. For f = (1, 0, 0) and a current
        // distance of 6, the camera stands 6 behind the player on x.
        const Engine::Vector3 f =
            Engine::Quaternion::Euler(0, cameraTransform()->eulerAngles().y, 0) * Engine::Vector3::Forward();
        return {p.x - f.x * follow->currentDistance, p.y + follow->currentHeight,
                p.z - f.z * follow->currentDistance};
    }

    // Set by SetUp and not owned by the test; the objects belong to the loaded café.
    Ostrel::CameraManager* cameras = nullptr;
    Ostrel::CameraFollow* follow = nullptr;
    Ostrel::CameraFocus* focus = nullptr;
};

TEST_F(CafeCameraTest, TheCameraFollowsThePlayerAsItWalks) {
    EXPECT_TRUE(focus->isFocusEnabled) << "the start-up switched visits on";
    // The camera has to be settled before the walk, or the distance measured afterwards could be
    // leftover movement from the start.
    EXPECT_LT(Engine::Vector3::Distance(cameraTransform()->position(), OutsidePose()), 0.1f);
    const Engine::Vector3 before = cameraTransform()->position();
    Walk(1, 0, 0.8);
    EXPECT_GT(player()->transform()->position().x, 1);
    // This shows that the camera moved at all; the next check shows that it ended in the right
    // place, as OutsidePose is computed anew from the player's new position.
    EXPECT_GT(Engine::Vector3::Distance(cameraTransform()->position(), before), 1);
    EXPECT_LT(Engine::Vector3::Distance(cameraTransform()->position(), OutsidePose()), 0.1f);
}

TEST_F(CafeCameraTest, InsideTheFirstRoomTheCameraTakesTheRoomPose) {
    Engine::GameObject* volume = FindUnder("Entrance Zone", "PC Room Camera Volume");
    ASSERT_NE(volume, nullptr);
    // Straight into the PC room, then stand.
    player()->transform()->SetPosition(volume->transform()->position() - Engine::Vector3{0, 1.5f, 0});
    // A few frames for the room to be noticed; the rotator it provides is read further down.
    RunSeconds(0.2, kFrame);
    ASSERT_NE(follow->CameraRotator(), nullptr);
    // Distance, height and heading approach the room's values gradually, hence the long wait and
    // the small tolerances.
    RunSeconds(8, kFrame);
    EXPECT_NEAR(follow->currentDistance, follow->distanceInRoom, 0.05f);
    EXPECT_NEAR(follow->currentHeight, follow->heightInRoom, 0.05f);
    // Headings wrap at 360 degrees: 359.8 and 0 are 0.2 apart, while a plain subtraction would
    // give 359.8.
    EXPECT_NEAR(Ostrel::CameraFollow::DeltaAngle(cameraTransform()->eulerAngles().y,
                                                 follow->CameraRotator()->CameraAngle),
                0, 0.5f);
}

TEST_F(CafeCameraTest, AZoneUnlockedByPaymentIsVisitedAndTheCameraGlidesBack) {
    auto* point = FindComponentUnder<Ostrel::ZonePaymentHandler>("Console Room Zone", "Zone Payment Point");
    auto* zone = Engine::GameObject::Find("Console Room Zone")->GetComponent<Ostrel::Zone>();
    ASSERT_NE(point, nullptr);
    auto* listener = Engine::GameObject::Find("Console Room Zone")->AddComponent<Listener>();
    std::vector<std::string> visited;
    // Subscribed before the payment, so the start of the first visit cannot be missed.
    Ostrel::CameraFocus::OnFocusStarted.Subscribe(
        listener, [&visited](Engine::Transform* t) { visited.push_back(t->gameObject()->name); });

    currencies()->AddSoftCurrency(150);
    WalkToCounter();
    // The payment is made by walking: from the counter, 1.1 seconds to the right bring the player
    // to the zone's payment point.
    Walk(1, 0, 1.1);
    ASSERT_TRUE(RunUntil([&] { return zone->State() == Ostrel::ZoneState::Unlocked; }, 10));
    // The unlock completes a level: the visit waits until the level-up panel's prize is taken.
    RunSeconds(0.5, kFrame);
    EXPECT_FALSE(focus->isFocusing);
    ASSERT_TRUE(Engine::UiDriver::Click("Claim Prize Button"));
    ASSERT_TRUE(RunUntil([&] { return focus->isFocusing; }, 1)) << "no visit was queued";
    // While a visit holds the camera, following is off, or both would move the same transform.
    EXPECT_FALSE(follow->isFollowEnabled);
    ASSERT_TRUE(RunUntil([&] { return !focus->isFocusing; }, 10));
    ASSERT_FALSE(visited.empty());
    // Only the first target is compared, as further visits may follow it.
    EXPECT_EQ(visited.front(), "Console Room Camera Focus");
    EXPECT_TRUE(follow->isFollowEnabled);
    // Following is on again at once, but it starts with a glide from the visited place instead of
    // a jump; 1.2 seconds are enough for it to end.
    EXPECT_TRUE(follow->transitioning);
    RunSeconds(1.2, kFrame);
    EXPECT_FALSE(follow->transitioning);
    // FollowPose is used because it holds inside a room as well as outside, wherever the payment
    // left the player.
    EXPECT_LT(Engine::Vector3::Distance(cameraTransform()->position(), FollowPose()), 0.05f);
}

TEST_F(CafeCameraTest, ShownPaymentPointsAreListedForTheCamera) {
    auto* targets = Ostrel::FocusTargetManager::Instance();
    ASSERT_NE(targets, nullptr);
    auto* point = FindComponentUnder<Ostrel::ZonePaymentHandler>("Console Room Zone", "Zone Payment Point");
    bool listed = false, focusable = false;
    for (const auto& target : targets->GetFocusTargets())
        if (target.Get() == point) {
            // Focusability is read from the matching entry alone, so a point that is not listed
            // leaves both flags false.
            listed = true;
            focusable = target->IsFocusable();
        }
    EXPECT_TRUE(listed);
    EXPECT_TRUE(focusable) << "the console room's point is shown";
}

} // namespace
} // namespace CafeTests
