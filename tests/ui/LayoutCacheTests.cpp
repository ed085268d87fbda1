// Widgets keep their rectangles between changes: every change that moves a widget must reach the kept
// rectangle, whether it happens to the widget, to an ancestor, to the screen or to the canvas.
#include "UiFixture.h"

#include "engine/ui/EventSystem.h"
#include "engine/visuals/Screen.h"

namespace UiTesting {
namespace {

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST_F(UiTest, AWidgetsKeptRectangleFollowsEveryChangeAboveIt) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeWidget("Panel", canvas, {0, 0}, {200, 100});
    RectTransform* fill = MakeWidget("Fill", panel, {0, 0}, {0, 0});
    fill->SetAnchorMin({0, 0}); // stretched over the panel
    fill->SetAnchorMax({1, 1});
    Frame();
    ExpectRect(fill->GetScreenRect(), 300, 250, 200, 100);

    panel->SetSizeDelta({400, 100}); // the parent's size: the child's anchors stay, its size changes
    ExpectRect(fill->GetScreenRect(), 200, 250, 400, 100);

    panel->transform()->SetPosition({100, 100, 0}); // the parent moved by its Transform
    ExpectRect(fill->GetScreenRect(), -100, 50, 400, 100);

    panel->transform()->localScale = {0.5f, 0.5f, 1}; // a direct write, told to the transform
    panel->transform()->MarkChanged();
    ExpectRect(fill->GetScreenRect(), 0, 75, 200, 50);

    Screen::SetResolution(1000, 600); // the overlay canvas follows the screen at once
    panel->transform()->localScale = {1, 1, 1};
    panel->transform()->MarkChanged();
    panel->SetAnchoredPosition({0, 0});
    ExpectRect(fill->GetScreenRect(), 300, 250, 400, 100);
}

TEST_F(UiTest, AScaleGivenToACanvasOutsideTheSettersIsSeenAfterInvalidateLayouts) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeWidget("Panel", canvas, {0, 0}, {200, 100});
    Frame();
    ExpectRect(panel->GetScreenRect(), 300, 250, 200, 100);
    canvas->transform()->localScale = {2, 2, 1}; // as a scaler that writes the field would
    RectTransform::InvalidateLayouts();
    ExpectRect(panel->GetScreenRect(), 200, 200, 400, 200);
}

TEST_F(UiTest, TheHitTestSeesAGraphicAddedOrRemovedAfterItsFirstQuery) {
    Canvas* canvas = MakeCanvas();
    RectTransform* back = MakeWidget("Back", canvas, {0, 0}, {400, 400});
    GameObject* front = GameObject::Create("Front", canvas->transform());
    front->AddComponent<RectTransform>()->SetSizeDelta({100, 100});
    Frame();
    EXPECT_EQ(EventSystem::Raycast({400, 300}).gameObject, back->gameObject());
    auto* image = front->AddComponent<Image>();
    EXPECT_EQ(EventSystem::Raycast({400, 300}).gameObject, front);
    Object::Destroy(image);
    Frame();
    EXPECT_EQ(EventSystem::Raycast({400, 300}).gameObject, back->gameObject());
}

} // namespace
} // namespace UiTesting
