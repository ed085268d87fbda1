// The follow camera: its first pose, following the player, easing into a room's pose and heading, and the
// customer-follow camera that takes over for a tutorial.
#include "CameraFixture.h"

#include "Customer/Customer.h"
#include "Room/RotateCameraInsideRoom.h"

#include "engine/core/Time.h"

namespace CameraTests {
namespace {

// Tests move the player or hand the follow camera a room, run frames and compare the resulting
// pose. The player starts at the origin, which makes the outside pose (0, 16, -8).
class CameraFollowTest : public CameraFixture {
protected:
    void SetUp() override {
        CameraFixture::SetUp();
        MakeCamera();
    }
};

TEST_F(CameraFollowTest, TheCameraStartsBehindAndAboveThePlayerAndFollowsIt) {
    target->SetPosition({3, 0, 5});
    Frame(kFrame);
    // From the player at (3, 0, 5) the camera is 16 up and 8 back along z, at -3. One frame is
    // enough, as the camera does not lag behind the player's movement.
    ExpectNear(cameraTransform()->position(), {3, 16, -3});
    target->SetPosition({-4, 0, 2});
    Frame(kFrame);
    ExpectNear(cameraTransform()->position(), {-4, 16, -6});
    const Engine::Vector3 toTarget = (target->position() - cameraTransform()->position()).Normalized();
    ExpectNear(cameraTransform()->forward(), toTarget);
}

TEST_F(CameraFollowTest, InsideARoomTheCameraEasesIntoTheRoomPoseAndHeading) {
    auto* room = Create("Room Volume")->AddComponent<Ostrel::RoomSystem::RotateCameraInsideRoom>();
    room->CameraAngle = 90;
    // These frames settle the outside pose, so the easing computed below starts from exactly 8, 16
    // and heading 0.
    Frames(2, kFrame);
    follow->SetCameraRotator(room);
    // One frame by hand: distance and height move by the frame time, the heading by 1.5 x the frame time.
    const float dt = static_cast<float>(kFrame);
    // At 60 frames per second the first step gives a distance of 8.033, a height of 16.067 and a
    // heading of 2.25 degrees.
    const float distance = 8 + (10 - 8) * dt;
    const float height = 16 + (20 - 16) * dt;
    const float yaw = 1.5f * dt * 90;
    Frame(kFrame);
    EXPECT_NEAR(follow->currentDistance, distance, 1e-4f);
    EXPECT_NEAR(follow->currentHeight, height, 1e-4f);
    // The camera stands behind the player along the turned heading, so its place is the forward
    // direction times minus the distance.
    const Engine::Vector3 f = Engine::Quaternion::Euler(0, yaw, 0) * Engine::Vector3::Forward();
    ExpectNear(cameraTransform()->position(), {-f.x * distance, height, -f.z * distance});

    // Each frame closes 1/60 of the gap that is left, so the pose is approached but not reached
    // exactly. After 480 frames about 0.03 % remains, well within the tolerances.
    RunSeconds(8, kFrame);
    EXPECT_NEAR(follow->currentDistance, 10, 0.01f);
    EXPECT_NEAR(follow->currentHeight, 20, 0.01f);
    EXPECT_NEAR(cameraTransform()->eulerAngles().y, 90, 0.1f);
    // At a heading of 90 degrees forward is +x, so 10 back means x = -10.
    ExpectNear(cameraTransform()->position(), {-10, 20, 0}, 0.05f);

    follow->SetCameraRotator(nullptr);
    RunSeconds(10, kFrame);
    ExpectNear(cameraTransform()->position(), {0, 16, -8}, 0.05f);
}

TEST_F(CameraFollowTest, TheShortestTurnIsTaken) {
    struct Case {
        float from, to, delta;
    };
    // From 350 to 10 the plain difference is -340, and a full turn added makes 20. A half turn
    // comes out as +180 in both directions, so 0 to -180 does not give -180.
    const Case cases[] = {{0, 90, 90},   {350, 10, 20},  {10, 350, -20},
                          {0, 180, 180}, {0, -180, 180}, {90, 90, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        EXPECT_NEAR(Ostrel::CameraFollow::DeltaAngle(c.from, c.to), c.delta, 1e-4f);
    }
}

TEST_F(CameraFollowTest, FollowingOffHoldsTheCamera) {
    // One frame puts the camera in its follow pose before following stops, so the held position is
    // a real one.
    Frame(kFrame);
    follow->ToggleFollow(false);
    const Engine::Vector3 held = cameraTransform()->position();
    target->SetPosition({5, 0, 5});
    RunSeconds(0.5, kFrame);
    ExpectNear(cameraTransform()->position(), held);
}

TEST_F(CameraFollowTest, FollowingACustomerSwitchesCamerasAndFliesBackAfterwards) {
    Frame(kFrame);
    const Engine::Vector3 start = cameraTransform()->position();
    Engine::GameObject* customerObject = Create("Customer", {6, 0, 6});
    auto* customer = customerObject->AddComponent<Ostrel::Customer>();
    Frame(kFrame);
    manager->StartFollowCustomer(customer);
    EXPECT_TRUE(manager->IsCustomerFollowCameraActive());
    EXPECT_FALSE(follow->enabled());
    EXPECT_TRUE(customerCamera->enabled());
    RunSeconds(4, kFrame);
    // For the customer at (6, 0, 6) this is 12 up and 6 back, a different offset from the
    // player's.
    ExpectNear(cameraTransform()->position(), {6, 12, 0}, 0.05f);

    // The switch back is delayed: the customer camera is still active after 0.5 s and has handed
    // over by 2 s.
    manager->FinishFollowCustomer();
    RunSeconds(0.5, kFrame);
    EXPECT_TRUE(manager->IsCustomerFollowCameraActive()) << "still following during the delay";
    RunSeconds(1.5, kFrame);
    EXPECT_FALSE(manager->IsCustomerFollowCameraActive());
    EXPECT_TRUE(follow->enabled());
    EXPECT_FALSE(customerCamera->enabled());
    // The start pose (0, 16, -8) lies about 10.8 from the customer pose, so the position check
    // above cannot have passed with a camera that never moved.
    EXPECT_GT(Engine::Vector3::Distance(start, {6, 12, 0}), 1);
}

} // namespace
} // namespace CameraTests
