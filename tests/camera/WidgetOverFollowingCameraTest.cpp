// A widget kept over a world object while the follow camera moves after the player: it is placed through
// the camera where the camera ends the frame, so it does not trail a frame behind the view.
#include "CameraFixture.h"

#include "Camera/Follow3DObject.h"

namespace CameraTests {
namespace {

class WidgetOverFollowingCameraTest : public CameraFixture {};

TEST_F(WidgetOverFollowingCameraTest, TheWidgetSitsOverItsObjectInEveryFrameOfAWalk) {
    MakeCamera();
    Engine::GameObject* station = Create("Station", {3, 0, 2});
    auto* widget = Create("Bar")->AddComponent<Follow3DObject>();
    widget->SetFollowTarget(station->transform());
    Frame(kFrame);
    float moved = 0;
    for (int frame = 0; frame < 60; ++frame) {
        const Engine::Vector3 cameraBefore = cameraTransform()->position();
        target->SetPosition(target->position() + Engine::Vector3{5 * static_cast<float>(kFrame), 0, 0});
        Frame(kFrame);
        moved += (cameraTransform()->position() - cameraBefore).Magnitude();
        const Engine::Vector3 screen = camera->WorldToScreenPoint(station->transform()->position());
        ASSERT_NEAR(widget->transform()->position().x, screen.x, 1e-2f) << "frame " << frame;
        ASSERT_NEAR(widget->transform()->position().y, screen.y, 1e-2f) << "frame " << frame;
    }
    EXPECT_GT(moved, 1.0f) << "the camera followed the walk";
}

} // namespace
} // namespace CameraTests
