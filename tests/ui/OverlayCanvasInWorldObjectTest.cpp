// A screen canvas placed inside a world object (a bar over a station, a price over a pad): whatever the
// object's turn and scale, its widgets land on the screen point of what they follow, at the size they have
// under an unturned, unscaled object, and the canvas's own widgets still cover the screen.
#include "UiFixture.h"

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/WorldSpaceFollower.h"
#include "engine/visuals/Camera.h"

namespace UiTesting {
namespace {

class OverlayCanvasInWorldObjectTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->tag = "MainCamera";
        cameraObject->transform()->SetPosition({0, 20, -12});
        cameraObject->transform()->SetEulerAngles({60, 0, 0});
        camera = cameraObject->AddComponent<Camera>();
    }

    struct Placed {
        Transform* anchor;
        RectTransform* bar;
        RectTransform* backdrop; // stretched over the whole canvas
    };

    // A world object with an anchor above it and a scaled screen canvas holding a 120 x 18 bar that follows
    // the anchor, and a backdrop stretched over the canvas.
    Placed Build(Vector3 at, Vector3 euler, Vector3 scale) {
        GameObject* station = GameObject::Create("Station");
        station->transform()->SetPosition(at);
        station->transform()->SetEulerAngles(euler);
        station->transform()->localScale = scale;
        station->transform()->MarkChanged();
        Transform* anchor = GameObject::Create("Anchor", station->transform())->transform();
        anchor->localPosition = {0, 2.3f, 0};
        anchor->MarkChanged();
        GameObject* canvasObject = GameObject::Create("Bar Canvas", station->transform());
        canvasObject->AddComponent<Canvas>();
        auto* scaler = canvasObject->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1080, 1920};
        scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
        scaler->Apply();
        auto* canvas = canvasObject->GetComponent<Canvas>();
        RectTransform* bar = MakeWidget("Bar", canvas, {}, {120, 18});
        bar->SetAnchorMin({0, 0});
        bar->SetAnchorMax({0, 0});
        bar->gameObject()->AddComponent<WorldSpaceFollower>()->target = anchor;
        RectTransform* backdrop = MakeWidget("Backdrop", canvas, {}, {0, 0});
        backdrop->SetAnchorMin({0, 0});
        backdrop->SetAnchorMax({1, 1});
        return {anchor, bar, backdrop};
    }

    Camera* camera = nullptr;
};

TEST_F(OverlayCanvasInWorldObjectTest, WidgetsIgnoreTheTurnAndScaleOfTheObjectTheyAreIn) {
    const float factor = std::min(kWidth / 1080.0f, kHeight / 1920.0f);
    struct Case {
        const char* what;
        Vector3 euler, scale;
    };
    const Case cases[] = {
        {"unturned, unscaled", {0, 0, 0}, {1, 1, 1}},
        {"turned a quarter round, twice the size", {0, 90, 0}, {2, 2, 2}},
        {"tilted on every axis, stretched unevenly", {20, -35, 10}, {3, 0.5f, 2}},
        {"flattened while a room pops in", {0, 0, 0}, {1, 0, 1}},
    };
    float x = -6;
    for (const Case& c : cases) {
        const Placed placed = Build({x += 3, 0, 2}, c.euler, c.scale);
        Frame();
        const Vector3 onScreen = camera->WorldToScreenPoint(placed.anchor->position());
        const Rect r = placed.bar->GetScreenRect();
        EXPECT_NEAR(r.x + r.width / 2, onScreen.x, 0.01f) << c.what;
        EXPECT_NEAR(r.y + r.height / 2, onScreen.y, 0.01f) << c.what;
        EXPECT_NEAR(r.width, 120 * factor, 0.01f) << c.what;
        EXPECT_NEAR(r.height, 18 * factor, 0.01f) << c.what;
        // Upright on the screen: the bar's first edge runs straight across.
        Vector3 corners[4];
        placed.bar->GetWorldCorners(corners);
        EXPECT_NEAR(corners[3].y - corners[0].y, 0, 0.01f) << c.what;
        const Rect screen = placed.backdrop->GetScreenRect();
        EXPECT_NEAR(screen.x, 0, 0.01f) << c.what;
        EXPECT_NEAR(screen.y, 0, 0.01f) << c.what;
        EXPECT_NEAR(screen.width, kWidth, 0.01f) << c.what;
        EXPECT_NEAR(screen.height, kHeight, 0.01f) << c.what;
    }
}

TEST_F(OverlayCanvasInWorldObjectTest, AWorldSpaceCanvasStillMovesTurnsAndScalesWithItsObject) {
    GameObject* sign = GameObject::Create("Sign");
    sign->transform()->SetPosition({2, 0, 3});
    sign->transform()->SetEulerAngles({0, 90, 0});
    sign->transform()->localScale = {2, 2, 2};
    sign->transform()->MarkChanged();
    // Built as content builds it: the object's place first, then its canvas, set up before it wakes.
    GameObject* labels = GameObject::Create("Sign Labels", sign->transform());
    labels->SetActive(false);
    labels->transform()->localPosition = {0, 1, 0};
    labels->transform()->localScale = {0.01f, 0.01f, 0.01f};
    labels->transform()->MarkChanged();
    Canvas* canvas = labels->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    labels->SetActive(true);
    RectTransform* label = MakeWidget("Label", canvas, {}, {300, 60});
    Frame();
    Vector3 corners[4];
    label->GetWorldCorners(corners);
    // 300 units at 0.01 inside a sign of twice the size: 6 m, running along the sign's turned x axis (-z).
    EXPECT_NEAR((corners[3] - corners[0]).Magnitude(), 6, 1e-3f);
    EXPECT_NEAR(corners[3].z - corners[0].z, -6, 1e-3f);
    const Vector3 middle = (corners[0] + corners[2]) * 0.5f;
    EXPECT_NEAR(middle.x, 2, 1e-3f);
    EXPECT_NEAR(middle.y, 2, 1e-3f);
    EXPECT_NEAR(middle.z, 3, 1e-3f);
}

} // namespace
} // namespace UiTesting
