// The camera's helpers: the registry of places to visit, labels that face the camera, widgets over world
// objects.
#include "CameraFixture.h"

#include "Camera/FaceCamera.h"
#include "Camera/FocusTargetManager.h"
#include "Camera/Follow3DObject.h"

#include "engine/visuals/Screen.h"

#include <functional>

namespace CameraTests {
namespace {

// The least a focus target needs: it can always be visited, and the place to visit is its own
// transform.
class Place : public Engine::Component, public Ostrel::IFocusTarget {
public:
    bool IsFocusable() const override { return true; }
    Engine::Transform* FocusTransform() const override { return transform(); }
};

using CameraHelpersTest = CameraFixture;

TEST_F(CameraHelpersTest, APlaceRegisteredTwiceIsListedOnceWithAWarning) {
    auto* targets = Create("Focus Targets")->AddComponent<Ostrel::FocusTargetManager>();
    auto* a = Create("A")->AddComponent<Place>();
    auto* b = Create("B")->AddComponent<Place>();
    targets->RegisterPaymentHandler(a);
    targets->RegisterPaymentHandler(b);
    // Two different places give no warning, so the one found below comes from the repeated
    // registration.
    EXPECT_FALSE(LogContains("already registered"));
    targets->RegisterPaymentHandler(a);
    EXPECT_TRUE(LogContains("Focus target is failed to be registered, as it is already registered."));
    ASSERT_EQ(targets->GetFocusTargets().size(), 2u);
    EXPECT_EQ(targets->GetFocusTargets()[0].Get(), a);
    targets->UnregisterPaymentHandler(a);
    // Removing a place that is no longer listed does nothing; B must still be there afterwards.
    targets->UnregisterPaymentHandler(a);
    ASSERT_EQ(targets->GetFocusTargets().size(), 1u);
    EXPECT_EQ(targets->GetFocusTargets()[0].Get(), b);

    // A second registry removes itself within a frame, which the reference shows by turning null,
    // and the first stays the instance.
    Engine::Ref<Ostrel::FocusTargetManager> second =
        Create("Second")->AddComponent<Ostrel::FocusTargetManager>();
    Frame(kFrame);
    EXPECT_FALSE(second);
    EXPECT_EQ(Ostrel::FocusTargetManager::Instance(), targets);
}

TEST_F(CameraHelpersTest, ALabelStaysUprightWithItsFrontToTheCamera) {
    // Without the follow camera nothing else moves the camera, so the test can place it by hand.
    MakeCamera(false, false);
    cameraTransform()->SetPosition({10, 20, -10});
    Engine::GameObject* label = Create("Label", {0, 2, 0});
    label->AddComponent<FaceCamera>();
    Frame(kFrame);
    const Engine::Vector3 forward = label->transform()->forward();
    EXPECT_NEAR(forward.y, 0, 1e-4f) << "upright";
    // Its front (the side its forward axis leaves from the back) faces the camera: forward points away.
    const Engine::Vector3 away = Engine::Vector3{-10, 0, 10}.Normalized();
    // From the camera at (10, 20, -10) to the label at (0, 2, 0) is (-10, -18, 10). Dropping the
    // height keeps the label upright and leaves (-10, 0, 10).
    ExpectNear(forward, away);
    ExpectNear(label->transform()->up(), {0, 1, 0});

    // A frame in which nothing moved leaves the label as it is, not even marked as changed.
    const std::uint64_t version = label->transform()->version();
    Frame(kFrame);
    // Comparing the version also catches a write of the same rotation, which a comparison of the
    // pose would miss.
    EXPECT_EQ(label->transform()->version(), version);

    // It turns again when the camera moves, and when something above the label moves it.
    cameraTransform()->SetPosition({-10, 20, -10});
    Frame(kFrame);
    ExpectNear(label->transform()->forward(), Engine::Vector3{10, 0, 10}.Normalized());
    Engine::GameObject* cart = Create("Cart", {0, 0, 0});
    label->transform()->SetParent(cart->transform());
    // This frame lets the label settle under its new parent, so the turn checked next comes from
    // the cart's move alone.
    Frame(kFrame);
    cart->transform()->SetPosition({-10, 0, 0});
    Frame(kFrame);
    // The cart carries the label to (-10, 2, 0), straight ahead of the camera at (-10, 20, -10),
    // so the flat direction is +z. The label's local position did not change, so watching that
    // alone would miss this.
    ExpectNear(label->transform()->forward(), Engine::Vector3{0, 0, 1});
    ExpectNear(label->transform()->up(), {0, 1, 0});
}

TEST_F(CameraHelpersTest, AWidgetSitsOverItsObjectWithTwiceTheOffset) {
    MakeCamera(false, false);
    cameraTransform()->SetPosition({0, 10, -10});
    cameraTransform()->SetEulerAngles({45, 0, 0});
    Engine::GameObject* object = Create("Offer", {2, 0, 1});
    auto* widget = Create("Widget", {0, 0, 0})->AddComponent<Follow3DObject>();
    widget->offset = {5, 7, 0};
    Frame(kFrame);
    ExpectNear(widget->transform()->position(), {0, 0, 0}); // nothing to follow yet
    // Null is passed both before and after the real target. Neither call may clear it: the widget
    // must still follow the object in the next frame.
    widget->SetFollowTarget(nullptr);
    widget->SetFollowTarget(object->transform());
    widget->SetFollowTarget(nullptr);
    Frame(kFrame);
    const Engine::Vector3 screen = camera->WorldToScreenPoint(object->transform()->position());
    // The offset (5, 7) counts double, so the widget is 10 to the right of the object's screen
    // point and 14 above it.
    EXPECT_NEAR(widget->transform()->position().x, screen.x + 10, 1e-3f);
    EXPECT_NEAR(widget->transform()->position().y, screen.y + 14, 1e-3f);
}

// A widget in place stays put while nothing moves, and follows every change it depends on: the camera's pose
// and lens, the screen, its object, its offset, and the transforms above it.
TEST_F(CameraHelpersTest, AWidgetFollowsEveryChangeItDependsOn) {
    MakeCamera(false, false);
    cameraTransform()->SetPosition({0, 10, -10});
    cameraTransform()->SetEulerAngles({45, 0, 0});
    Engine::GameObject* object = Create("Offer", {2, 0, 1});
    Engine::GameObject* panel = Create("Panel", {0, 0, 0});
    auto* widget = Create("Widget", {0, 0, 3})->AddComponent<Follow3DObject>();
    widget->transform()->SetParent(panel->transform());
    widget->offset = {5, 7, 0};
    widget->SetFollowTarget(object->transform());
    // The expected place is worked out anew from the current camera, object and offset at each
    // call, so one check serves every step. The z of 3 is the widget's own from its creation and
    // must survive, as only x and y follow the object.
    auto expectInPlace = [&](const char* after) {
        const Engine::Vector3 screen = camera->WorldToScreenPoint(object->transform()->position());
        const Engine::Vector3 at = widget->transform()->position();
        EXPECT_NEAR(at.x, screen.x + 2 * widget->offset.x, 1e-3f) << after;
        EXPECT_NEAR(at.y, screen.y + 2 * widget->offset.y, 1e-3f) << after;
        EXPECT_NEAR(at.z, 3, 1e-3f) << after;
    };
    Frame(kFrame);
    expectInPlace("the first frame");
    const std::uint64_t version = widget->transform()->version();
    Frame(kFrame);
    Frame(kFrame);
    // Two frames without a change must not write the transform at all, even with equal values.
    EXPECT_EQ(widget->transform()->version(), version) << "nothing moved: no write";
    expectInPlace("still frames");

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps build on each other: none is undone, so each starts from the state the earlier
    // ones left. Each changes one input, so a failure names the change that was not noticed.
    const Step steps[] = {
        {"the camera moves",
         [&] {
             cameraTransform()->SetPosition({1, 10, -10});
         }},
        {"the camera turns",
         [&] {
             cameraTransform()->SetEulerAngles({40, 5, 0});
         }},
        {"the field of view", [&] { camera->fieldOfView = 50; }},
        {"the screen", [] { Engine::Screen::SetResolution(800, 1400); }},
        {"the object moves",
         [&] {
             object->transform()->SetPosition({3, 0, 2});
         }},
        {"the offset",
         [&] {
             widget->offset = {-4, 2, 0};
         }},
        {"the panel above moves",
         [&] {
             // The panel takes its child along by (30, -20), while the object's screen point stays
             // the same. The widget has to move back by that amount to be in place again.
             panel->transform()->SetPosition({30, -20, 0});
         }},
        {"someone moves the widget",
         [&] {
             // Here none of the inputs changed, only the widget's own position, so it must also
             // notice that it is no longer where it was put.
             widget->transform()->SetPosition({0, 0, 3});
         }},
    };
    // The resolution is shared by the whole process and one step changes it, so it is remembered
    // here and put back after the loop. The checks in between are of the kind that lets the test
    // go on after a failure, so the restore is still reached.
    const int width = Engine::Screen::width(), height = Engine::Screen::height();
    for (const Step& step : steps) {
        step.change();
        Frame(kFrame);
        expectInPlace(step.what);
        // The second frame brings no new change and must leave the widget in place, so an update
        // that is right only in the frame of the change would fail here.
        Frame(kFrame);
        expectInPlace(step.what);
    }
    Engine::Screen::SetResolution(width, height);
}

} // namespace
} // namespace CameraTests
