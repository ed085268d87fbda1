/*
 * Checks how cameras turn world points into pixels and back, which camera counts as the main one,
 * and how the screen's size and safe area behave. Projection depends on the camera's world pose,
 * its lens fields and the current Screen resolution, so the tests work out expected pixels by hand
 * for a 1080 x 1920 screen or compare against a newly made camera. Pixels start at the bottom left
 * with y going up, and the z of a screen point is its depth in world units. Screen is shared state
 * that several tests change.
 */
#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/visuals/Camera.h"
#include "engine/visuals/Screen.h"

#include <cmath>

using namespace Engine;

namespace {

constexpr float kTol = 1e-2f; // pixels

void ExpectNear(Vector3 actual, Vector3 expected, float tol, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tol) << what;
    EXPECT_NEAR(actual.y, expected.y, tol) << what;
    EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

class CameraTest : public TestSupport::EngineFixture {
protected:
    // Left at the default tag, a camera can become the main one only as a fallback, when no usable
    // camera is tagged MainCamera.
    Camera* Make(const char* name, const char* tag = "Untagged") {
        GameObject* go = GameObject::Create(name);
        go->tag = tag;
        return go->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirstEnabledOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* overview = Make("Overview");
    Camera* spare = Make("Spare");
    EXPECT_EQ(Camera::main(), overview);
    Camera* tagged = Make("Main Camera", "MainCamera");
    EXPECT_EQ(Camera::main(), tagged);

    // Both ways of switching the tagged camera off, the component alone or its whole object, hand
    // the role back to the first enabled one, and switching it on again reclaims it.
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), overview);
    tagged->SetEnabled(true);
    tagged->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), overview);
    tagged->gameObject()->SetActive(true);
    EXPECT_EQ(Camera::main(), tagged);

    Object::Destroy(tagged->gameObject());
    Object::Destroy(overview->gameObject());
    // The frame runs before the checks so that both destroyed cameras are gone by then, leaving
    // the spare one.
    Frame();
    EXPECT_EQ(Camera::main(), spare);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

TEST_F(CameraTest, PerspectiveProjectionPutsTheViewsEdgesOnTheScreensEdges) {
    Camera* cam = Make("Main Camera", "MainCamera");
    const float d = 10.0f;
    // The field of view spans the height: at depth 10 half of it is 10 * tan(30°), about 5.774,
    // and the width follows from the aspect, 5.774 * 0.5625, about 3.248.
    const float halfH = d * std::tan(30.0f * Mathf::Deg2Rad); // fieldOfView 60
    const float halfW = halfH * 1080.0f / 1920.0f;
    struct Case {
        const char* what;
        Vector3 world, screen;
    } cases[] = {
        {"centre", {0, 0, d}, {540, 960, d}},
        {"right edge", {halfW, 0, d}, {1080, 960, d}},
        {"left edge", {-halfW, 0, d}, {0, 960, d}},
        {"top edge", {0, halfH, d}, {540, 1920, d}},
        {"bottom-left quarter", {-halfW / 2, -halfH / 2, d}, {270, 480, d}},
        {"twice as far, half as off-centre", {halfW, 0, 2 * d}, {810, 960, 2 * d}},
    };
    // For the last case the half width at depth 20 is about 6.495, so x = 3.248 lies halfway to
    // the edge: 540 + 270 = 810. Each case is also run backwards, where the depth in z picks the
    // point along the line of sight.
    for (const Case& c : cases) {
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, kTol, c.what);
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world, 1e-4f, c.what);
    }
    // A point behind the camera has a negative depth.
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0.0f);
}

TEST_F(CameraTest, OrthographicProjectionIgnoresDepth) {
    Camera* cam = Make("Main Camera", "MainCamera");
    cam->orthographic = true;
    // The size is half the visible height, so 5 units reach from the centre to the top edge, and 5
    // * 0.5625 = 2.8125 reach the side.
    cam->orthographicSize = 5.0f;
    // Looking straight down from 10 up: world x is screen right, world z is screen up.
    cam->transform()->localPosition = {0, 10, 0};
    cam->transform()->localRotation = Quaternion::Euler(90, 0, 0);
    const float halfW = 5.0f * 1080.0f / 1920.0f;
    struct Case {
        const char* what;
        Vector3 world, screen;
    } cases[] = {
        {"below the camera", {0, 0, 0}, {540, 960, 10}},
        {"deep below", {0, -90, 0}, {540, 960, 100}},
        {"top edge", {0, 0, 5}, {540, 1920, 10}},
        {"right edge", {halfW, 0, 0}, {1080, 960, 10}},
        {"bottom-left corner", {-halfW, 0, -5}, {0, 0, 10}},
    };
    // The first two cases differ by 90 units of height and land on the same pixel; only z tells
    // them apart, 10 against 100, and it is what lets the way back find the right one.
    for (const Case& c : cases) {
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, kTol, c.what);
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world, 1e-4f, c.what);
    }
}

TEST_F(CameraTest, TiltedCameraRoundTripsScreenPoints) {
    for (bool ortho : {false, true}) {
        Camera* cam = Make("Main Camera", "MainCamera");
        cam->orthographic = ortho;
        cam->transform()->localPosition = {3, 9, -6};
        cam->transform()->localRotation = Quaternion::Euler(60, 20, 0);
        for (Vector3 p : {Vector3{3, 0, 0}, Vector3{-2, 1, 4}, Vector3{10, 0, 12}}) {
            Vector3 s = cam->WorldToScreenPoint(p);
            // The round trip is meant for points in front of the camera, so this confirms that the
            // chosen ones are.
            EXPECT_GT(s.z, 0.0f);
            ExpectNear(cam->ScreenToWorldPoint(s), p, 1e-3f, ortho ? "orthographic" : "perspective");
        }
        // Screen up is the camera's up tilted towards the world's far side: a point further away is higher.
        EXPECT_GT(cam->WorldToScreenPoint({3, 0, 4}).y, cam->WorldToScreenPoint({3, 0, 0}).y);
        // Each pass makes its own tagged camera, so the old one is removed before the next.
        Object::Destroy(cam->gameObject());
        Frame();
    }
}

TEST_F(CameraTest, ScreenPointRayStartsOnTheNearPlaneAndPassesThroughThePoint) {
    Camera* cam = Make("Main Camera", "MainCamera");
    cam->transform()->localPosition = {0, 16, -8};
    cam->transform()->LookAt({0, 0, 0});
    Ray centre = cam->ScreenPointToRay(Vector2{540, 960});
    ExpectNear(centre.direction, cam->transform()->forward(), 1e-5f, "centre direction");
    // The origin is expected 0.3 units ahead of the camera, the near plane distance of a camera
    // whose nearClipPlane was left alone.
    ExpectNear(centre.origin, cam->transform()->position() + cam->transform()->forward() * 0.3f, 1e-4f,
               "centre origin");

    Vector3 target{2, 0, 3};
    Vector3 s = cam->WorldToScreenPoint(target);
    Ray ray = cam->ScreenPointToRay(s);
    // With a direction of unit length this is the distance to the point on the ray closest to the
    // target. If the ray missed the target, GetPoint would give that closest point instead and the
    // comparison would fail.
    float along = Vector3::Dot(target - ray.origin, ray.direction);
    ExpectNear(ray.GetPoint(along), target, 1e-3f, "through the point");

    cam->orthographic = true;
    // Without perspective the rays run parallel, so even the corner pixel looks straight along
    // forward.
    Ray flat = cam->ScreenPointToRay(Vector2{0, 0});
    ExpectNear(flat.direction, cam->transform()->forward(), 1e-5f, "orthographic direction");
}

TEST_F(CameraTest, ProjectionFollowsTheScreenSize) {
    Camera* cam = Make("Main Camera", "MainCamera");
    Screen::SetResolution(1000, 500);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    EXPECT_EQ(cam->pixelWidth(), 1000);
    ExpectNear(cam->WorldToScreenPoint({0, 0, 4}), {500, 250, 4}, kTol, "centre");
    // The height still sets the scale: half of it at depth 4 is about 2.309, and the aspect of 2
    // makes the half width about 4.619.
    const float halfW = 4 * std::tan(30.0f * Mathf::Deg2Rad) * 2.0f;
    ExpectNear(cam->WorldToScreenPoint({halfW, 0, 4}), {1000, 250, 4}, kTol, "right edge");
}

// Projections in a row must follow every change in between: the camera's own pose, its parent's (a rig),
// and its lens settings, each compared with a camera made afresh with the same world pose and lens.
TEST_F(CameraTest, RepeatedProjectionsFollowChangesOfPoseParentAndLens) {
    GameObject* rig = GameObject::Create("Rig");
    Camera* cam = Make("Main Camera", "MainCamera");
    cam->transform()->SetParent(rig->transform(), false);
    cam->transform()->localPosition = {0, 10, -10};
    cam->transform()->localRotation = Quaternion::Euler(45, 0, 0);
    // The pose was written straight into the fields, so MarkChanged has to follow; the same goes
    // for the later local edit. The rig is moved through setters and needs no such call here.
    cam->transform()->MarkChanged();
    const Vector3 point{1, 0, 2};
    // The reference camera has no parent and has never projected before, so nothing from an
    // earlier pose or lens can leak into its answer. It takes the world pose, which already
    // includes the rig, and reads the same Screen.
    const auto fresh = [&] {
        Camera* other = Make("Reference");
        other->transform()->SetPosition(cam->transform()->position());
        other->transform()->SetRotation(cam->transform()->rotation());
        other->orthographic = cam->orthographic;
        other->fieldOfView = cam->fieldOfView;
        other->orthographicSize = cam->orthographicSize;
        const Vector3 s = other->WorldToScreenPoint(point);
        Object::Destroy(other->gameObject());
        return s;
    };
    const Vector3 first = cam->WorldToScreenPoint(point);
    ExpectNear(first, fresh(), kTol, "at the start");

    rig->transform()->SetPosition({5, 0, 0});
    const Vector3 moved = cam->WorldToScreenPoint(point);
    // The point lies about 15.56 deep, where a unit covers some 107 pixels, so 5 units shift it by
    // about 534. The bound makes sure that the move really shows, as agreement with the reference
    // alone would not.
    EXPECT_GT(first.x - moved.x, 100.0f) << "the rig moved right, so the point moves left";
    ExpectNear(moved, fresh(), kTol, "after the rig moved");

    // The camera sits away from the rig's origin, so this turn both swings its position round and
    // changes where it looks.
    rig->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
    ExpectNear(cam->WorldToScreenPoint(point), fresh(), kTol, "after the rig turned");

    cam->transform()->localPosition = {0, 20, -10};
    cam->transform()->MarkChanged();
    ExpectNear(cam->WorldToScreenPoint(point), fresh(), kTol, "after a local edit");

    // From here on single lens fields change, with no call to announce them, and the next
    // projection must already use the new value.
    cam->fieldOfView = 30;
    ExpectNear(cam->WorldToScreenPoint(point), fresh(), kTol, "after a narrower view");
    cam->orthographic = true;
    ExpectNear(cam->WorldToScreenPoint(point), fresh(), kTol, "orthographic");
    cam->orthographicSize = 2;
    ExpectNear(cam->WorldToScreenPoint(point), fresh(), kTol, "after a smaller size");
    Screen::SetResolution(800, 800);
    ExpectNear(cam->WorldToScreenPoint(point), fresh(), kTol, "after a new resolution");
}

using ScreenTest = TestSupport::EngineFixture;

TEST_F(ScreenTest, DefaultIsAPortraitPhoneWithTheWholeScreenSafe) {
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 1920}));
}

TEST_F(ScreenTest, NewResolutionMakesTheWholeScreenSafeAgain) {
    // A safe area smaller than the screen is set first, so that the reset by the new resolution
    // can be seen.
    Screen::SetSafeArea({0, 80, 1080, 1760});
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 80, 1080, 1760}));
    Screen::SetResolution(720, 1280);
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 720, 1280}));
}

TEST_F(ScreenTest, SafeAreaIsClippedToTheScreen) {
    // Across, -10 to 1990 is cut to 0 to 1080; upwards, 50 to 1850 already fits and keeps its
    // height of 1800.
    Screen::SetSafeArea({-10, 50, 2000, 1800});
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 50, 1080, 1800}));
    EXPECT_TRUE(logLines.empty());
}

TEST_F(ScreenTest, UnusableSizesAreRefusedWithAWarning) {
    Screen::SetSafeArea({0, 100, 1080, 1700});
    // In turn: no width, a negative height, a start right of the 1080 pixels so that nothing is
    // left after clipping, and a width that is not a number.
    const Rect badAreas[] = {{0, 0, 0, 1920}, {0, 0, 1080, -5}, {2000, 0, 100, 100}, {0, 0, NAN, 100}};
    for (Rect r : badAreas)
        Screen::SetSafeArea(r);
    Screen::SetResolution(0, 1920);
    Screen::SetResolution(-1080, -1920);
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    // A refused resolution must leave the earlier safe area alone too, unlike an accepted one,
    // which resets it.
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 100, 1080, 1700}));
    // Four areas and two resolutions make six warnings, so index 4 is the first refused
    // resolution.
    ASSERT_EQ(logLines.size(), 6u);
    for (auto& l : logLines)
        EXPECT_EQ(l.type, LogType::Warning);
    EXPECT_EQ(logLines[4].text, "Screen: refused the resolution 0 x 1920; keeping 1080 x 1920");
}

TEST_F(ScreenTest, RuntimeResetRestoresTheDefaults) {
    Screen::SetResolution(800, 600);
    Screen::SetSafeArea({10, 10, 100, 100});
    Runtime::Get().Reset();
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 1920}));
}

} // namespace
