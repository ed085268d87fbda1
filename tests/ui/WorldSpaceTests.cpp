/*
 * Checks that a follower component keeps user interface at a point of the 3D world, in two ways.
 * An overlay widget is moved to the screen point where the camera sees its target, plus an offset
 * in pixels; a world-space canvas is moved to the target's world position, plus an offset in world
 * units, and then takes pointer hits through the camera. Both tests compute the expected place
 * with the camera's own projection, after a frame in which the follower has moved.
 */
#include "UiFixture.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/WorldSpaceFollower.h"
#include "engine/visuals/Camera.h"

namespace UiTesting {
namespace {

class WorldSpaceTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->tag = "MainCamera";
        // The camera stands behind and above the pay point and looks down by 20 degrees, which
        // brings the point into view. Without a point in view the projected positions would mean
        // little.
        cameraObject->transform()->SetPosition({0, 5, -10});
        cameraObject->transform()->SetEulerAngles({20, 0, 0});
        camera = cameraObject->AddComponent<Camera>();
        payPoint = GameObject::Create("Pay Point")->transform();
        payPoint->SetPosition({2, 0, 3});
    }
    static Vector2 Xy(Vector3 v) { return {v.x, v.y}; }
    Camera* camera = nullptr;
    Transform* payPoint = nullptr;
};

TEST_F(WorldSpaceTest, AnOverlayWidgetFollowsAWorldObjectThroughTheCamera) {
    Canvas* canvas = MakeCanvas();
    RectTransform* popup = MakeWidget("Offer Popup", canvas, {}, {120, 60});
    auto* follower = popup->gameObject()->AddComponent<WorldSpaceFollower>();
    follower->target = payPoint;
    follower->screenOffset = {0, 40};
    Frame();
    // Only x and y are compared, as the z of a projected point is no screen coordinate. The 40 is
    // added after the projection, so it stays 40 pixels at any distance.
    Vector2 expected = Xy(camera->WorldToScreenPoint(payPoint->position())) + Vector2{0, 40};
    EXPECT_NEAR(popup->transform()->position().x, expected.x, 1e-3f);
    EXPECT_NEAR(popup->transform()->position().y, expected.y, 1e-3f);
    Vector2 centre = Centre(popup);
    EXPECT_NEAR(centre.x, expected.x, 1e-3f);
    EXPECT_NEAR(centre.y, expected.y, 1e-3f);

    // A second place, with another depth, shows that the follower tracks its target over time and
    // did not just place the popup once.
    payPoint->SetPosition({-3, 0, 6});
    Frame();
    expected = Xy(camera->WorldToScreenPoint(payPoint->position())) + Vector2{0, 40};
    EXPECT_NEAR(Centre(popup).x, expected.x, 1e-3f);
    EXPECT_NEAR(Centre(popup).y, expected.y, 1e-3f);
}

TEST_F(WorldSpaceTest, AWorldSpaceCanvasFollowsItsObjectAndTakesThePointerThroughTheCamera) {
    GameObject* canvasObject = GameObject::Create("World Offer");
    Canvas* canvas = canvasObject->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    // On a world-space canvas sizes are world units, so the canvas is 2 wide and 1 high, and the
    // button made below covers it completely.
    canvas->rectTransform()->SetSizeDelta({2, 1});
    auto* follower = canvasObject->AddComponent<WorldSpaceFollower>();
    follower->target = payPoint;
    follower->worldOffset = {0, 1.5f, 0};
    Button* button = MakeButton("Get With Video", canvas, {}, {2, 1});
    auto* recorder = button->gameObject()->AddComponent<PointerRecorder>();
    Frame();

    const Vector3 world = payPoint->position() + Vector3{0, 1.5f, 0};
    // The offset is a plain vector sum with no projection, so an exact comparison holds here,
    // unlike the tolerances on screen points.
    EXPECT_EQ(canvasObject->transform()->position(), world);
    const Vector2 onScreen = Xy(camera->WorldToScreenPoint(world));
    const Vector2 centre = UiDriver::ScreenCenter(*button->rectTransform());
    EXPECT_NEAR(centre.x, onScreen.x, 1e-3f);
    EXPECT_NEAR(centre.y, onScreen.y, 1e-3f);
    EXPECT_EQ(EventSystem::Raycast(onScreen).gameObject, button->gameObject());
    // The same height but 200 pixels to the right is beyond the projected button, so the hit above
    // depends on the place and not merely on the canvas being there.
    EXPECT_FALSE(EventSystem::Raycast(onScreen + Vector2{200, 0}));

    EXPECT_TRUE(UiDriver::Click("Get With Video"));
    EXPECT_TRUE(recorder->sawPressCamera);

    // Without any camera a world-space canvas cannot be seen, so nothing is hit.
    camera->SetEnabled(false);
    EXPECT_FALSE(EventSystem::Raycast(onScreen));
}

} // namespace
} // namespace UiTesting
