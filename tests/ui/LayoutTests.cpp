/*
 * Checks how anchors, pivot, size delta and anchored position turn into rectangles on an 800 x 600
 * screen, and how a world position or a screen point is turned back into local values. The fixture
 * puts a 400 x 200 panel in the middle of an overlay canvas, and most tests hang a child from it,
 * change one input and compare the resulting world rect with numbers worked out by hand. Except
 * after a change of screen size, the results are read straight after the setters, with no frame in
 * between, so a layout that was refreshed only once per frame would fail here.
 */
#include "UiFixture.h"

#include "engine/ui/RectTransformUtility.h"

namespace UiTesting {
namespace {

// Compares field by field with a tolerance of 0.001 pixels, since the rects come out of
// floating-point anchor and pivot arithmetic.
void ExpectRect(Rect actual, Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

class LayoutTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        panel = MakeWidget("Panel", canvas, {0, 0}, {400, 200}); // (200, 200) to (600, 400) on the screen
    }
    // Builds a child of the panel. MakeWidget has already given it a size and position, so both
    // are written again after the anchors and pivot: the values under test are then the last ones
    // stored, whatever the earlier setters did to them.
    RectTransform* Child(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
                         Vector2 size) {
        RectTransform* rt = MakeWidget("Child", panel, {}, {});
        rt->SetAnchorMin(anchorMin);
        rt->SetAnchorMax(anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }
    Canvas* canvas = nullptr;
    RectTransform* panel = nullptr;
};

TEST_F(LayoutTest, OverlayCanvasCoversTheScreen) {
    ExpectRect(canvas->rectTransform()->GetWorldRect(), {0, 0, kWidth, kHeight});
    ExpectRect(panel->GetWorldRect(), {200, 200, 400, 200});
}

TEST_F(LayoutTest, AnchorsPivotPositionAndSizePlaceTheRect) {
    // The size is the anchor span plus the size delta, and the pivot lands at the anchor point
    // plus the anchored position. For the top-right corner the anchor is (600, 400), so the pivot
    // sits at (590, 390); with pivot (1, 1) and size 50 x 50 the rect starts at (540, 340). For
    // the stretched case the span is 400 x 200, and a delta of -20 leaves 380 x 180.
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Rect screen;
    } cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {350, 275, 100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}, {210, 210, 380, 180}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, {540, 340, 50, 50}},
        {"bottom strip", {0, 0}, {1, 0}, {.5f, 0}, {0, 5}, {0, 30}, {200, 205, 400, 30}},
        {"bottom-left pivot", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, {210, 220, 30, 40}},
        {"stretch moved off centre", {0, 0}, {1, 1}, {.5f, .5f}, {15, -5}, {0, 0}, {215, 195, 400, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = Child(c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
        ExpectRect(rt->GetWorldRect(), c.screen);
        EXPECT_EQ(rt->anchoredPosition(), c.position);
        // The local rect has its origin at the pivot, so its corner is minus the pivot times the
        // size: the centred 100 x 50 case gives (-50, -25), and a pivot of (0, 0) gives (0, 0).
        Rect local = rt->rect();
        EXPECT_NEAR(local.x, -c.pivot.x * c.screen.width, 1e-3f);
        EXPECT_NEAR(local.y, -c.pivot.y * c.screen.height, 1e-3f);
    }
}

TEST_F(LayoutTest, OffsetsAreTheEdgesRelativeToTheAnchors) {
    RectTransform* rt = Child({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    // With full stretch the anchors are the panel's corners, (200, 200) and (600, 400). The
    // offsets move the edges to (210, 220) and (570, 360), a rect of 360 x 140. The size delta is
    // offsetMax minus offsetMin: -30 - 10 = -40 and -40 - 20 = -60.
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    ExpectRect(rt->GetWorldRect(), {210, 220, 360, 140});
    EXPECT_EQ(rt->offsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(rt->offsetMax(), (Vector2{-30, -40}));
    EXPECT_EQ(rt->sizeDelta(), (Vector2{-40, -60}));
}

// What a safe-area fitter does: anchors and pivot set from the screen's safe area, children following.
TEST_F(LayoutTest, AnchorAndPivotChangesApplyToTheWidgetAndItsChildrenAtOnce) {
    RectTransform* safe = MakeWidget("Safe Area", canvas, {}, {});
    safe->SetAnchorMin({0, 0});
    safe->SetAnchorMax({1, 1});
    RectTransform* header = MakeWidget("Header", safe, {}, {100, 50});
    header->SetAnchorMin({.5f, 1});
    header->SetAnchorMax({.5f, 1});
    header->SetPivot({.5f, 1});
    header->SetAnchoredPosition({0, 0});
    // The header hangs by its top centre from the parent's top centre at (400, 600), hence x = 400
    // - 50 and y = 600 - 50.
    ExpectRect(header->GetWorldRect(), {350, 550, 100, 50});

    // The safe area runs from y = 30 to y = 540, which gives vertical anchors of 0.05 and 0.9. The
    // size delta is zero, so the rect is exactly the anchor span.
    Screen::SetSafeArea({0, 30, kWidth, 510});
    Rect s = Screen::safeArea();
    safe->SetAnchorMin({s.xMin() / kWidth, s.yMin() / kHeight});
    safe->SetAnchorMax({s.xMax() / kWidth, s.yMax() / kHeight});
    safe->SetPivot({.5f, .5f});

    ExpectRect(safe->GetWorldRect(), {0, 30, kWidth, 510});
    // The header was not touched after the anchors changed; its top edge follows the parent's from
    // 600 down to 540, so it starts at 490.
    ExpectRect(header->GetWorldRect(), {350, 490, 100, 50});
    // The Transform follows at once, without waiting for a frame.
    EXPECT_NEAR(header->transform()->position().y, 540, 1e-3f);
}

TEST_F(LayoutTest, WritingTheTransformPositionMovesTheAnchoredPosition) {
    RectTransform* rt = Child({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {40, 40});
    // The child is anchored at the panel's centre, (400, 300), so a pivot moved to (250, 230) is
    // (-150, -70) away from it.
    rt->transform()->SetPosition({250, 230, 0});
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{-150, -70}));
    ExpectRect(rt->GetWorldRect(), {230, 210, 40, 40});

    // The new anchored position is kept when the parent changes size.
    panel->SetSizeDelta({200, 100});
    // The panel shrinks around its own centre, so the child's anchor point stays at (400, 300) and
    // the rect must not move.
    ExpectRect(rt->GetWorldRect(), {230, 210, 40, 40});
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{-150, -70}));
}

TEST_F(LayoutTest, OverlayTreesFollowAScreenSizeChange) {
    RectTransform* stretched = Child({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    // The panel stays 400 x 200 around the new screen centre, (500, 250), so it and its stretched
    // child start at (300, 150).
    Screen::SetResolution(1000, 500);
    Frame();
    ExpectRect(canvas->rectTransform()->GetWorldRect(), {0, 0, 1000, 500});
    ExpectRect(stretched->GetWorldRect(), {300, 150, 400, 200});
    EXPECT_NEAR(stretched->transform()->position().x, 500, 1e-3f);
    EXPECT_NEAR(stretched->transform()->position().y, 250, 1e-3f);
}

TEST_F(LayoutTest, ScreenPointToLocalPointUsesThePivotAndAnchors) {
    // Anchored to the screen's bottom-right corner, pivot at the rect's bottom-right: the pivot sits at
    // (750, 50) on the screen.
    RectTransform* rt = MakeWidget("Corner", canvas, {}, {200, 100});
    rt->SetAnchorMin({1, 0});
    rt->SetAnchorMax({1, 0});
    rt->SetPivot({1, 0});
    rt->SetAnchoredPosition({-50, 50});
    struct Case {
        Vector2 screen, local;
        bool inside;
    } cases[] = {
        {{750, 50}, {0, 0}, true},     {{650, 100}, {-100, 50}, true}, {{550, 150}, {-200, 100}, true},
        {{760, 40}, {10, -10}, false}, {{500, 50}, {-250, 0}, false},
    };
    for (const Case& c : cases) {
        Vector2 local;
        // The conversion succeeds for points outside the rect too; containment is a separate
        // question. The rect covers x 550 to 750 and y 50 to 150, and points on its corners count
        // as inside. The camera is null because the canvas is an overlay.
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, c.screen, nullptr, local));
        EXPECT_NEAR(local.x, c.local.x, 1e-3f) << c.screen.x << "," << c.screen.y;
        EXPECT_NEAR(local.y, c.local.y, 1e-3f) << c.screen.x << "," << c.screen.y;
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(rt, c.screen, nullptr), c.inside);
    }

    // A parent scaled twice as large halves the local distances.
    panel->transform()->localScale = {2, 2, 1};
    RectTransform* scaled = Child({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {10, 10});
    Vector2 local;
    // The pivot is at (400, 300), so the point is (40, 20) screen pixels away, which is (20, 10)
    // at scale 2.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(scaled, {440, 320}, nullptr, local));
    EXPECT_NEAR(local.x, 20, 1e-3f);
    EXPECT_NEAR(local.y, 10, 1e-3f);
}

TEST_F(LayoutTest, ScreenPointToLocalPointFailsForARectSeenEdgeOn) {
    panel->transform()->SetLocalEulerAngles({0, 90, 0});
    // Values that no conversion would produce here, to show that a failed call leaves the output
    // as it was.
    Vector2 local{7, 7};
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(panel, {400, 300}, nullptr, local));
    EXPECT_EQ(local, (Vector2{7, 7}));
}

} // namespace
} // namespace UiTesting
