#include "UiFixture.h"

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiDrawList.h"

#include <cmath>

namespace UiTesting {
namespace {

class CanvasScalerTest : public UiTest {
protected:
    // A canvas laid out for a 1080 x 1920 portrait phone.
    CanvasScaler* ScaledCanvas(CanvasScaler::ScreenMatchMode mode, float match = 0) {
        canvas = MakeCanvas("HUD");
        CanvasScaler* s = canvas->gameObject()->AddComponent<CanvasScaler>();
        s->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        s->referenceResolution = {1080, 1920};
        s->screenMatchMode = mode;
        s->matchWidthOrHeight = match;
        s->Apply();
        return s;
    }
    // A widget at the top-right corner, `size` reference units, 40 units in from both edges.
    RectTransform* TopRight(Vector2 size) {
        RectTransform* rt = MakeWidget("Balance", canvas, {}, size);
        rt->SetAnchorMin({1, 1});
        rt->SetAnchorMax({1, 1});
        rt->SetPivot({1, 1});
        rt->SetAnchoredPosition({-40, -40});
        return rt;
    }
    Canvas* canvas = nullptr;
};

TEST_F(CanvasScalerTest, FactorByModeAndScreen) {
    struct Case {
        CanvasScaler::ScreenMatchMode mode;
        float match;
        int width, height;
        float factor;
    };
    using M = CanvasScaler::ScreenMatchMode;
    const Case cases[] = {
        {M::MatchWidthOrHeight, 0, 540, 960, 0.5f},
        {M::MatchWidthOrHeight, 0, 540, 1500, 0.5f},          // by width: the height does not count
        {M::MatchWidthOrHeight, 1, 540, 1500, 1500 / 1920.f}, // by height
        {M::MatchWidthOrHeight, 0.5f, 2160, 960, 1.0f},       // halfway on a log scale: sqrt(2 * 0.5)
        {M::MatchWidthOrHeight, 7, 540, 1500, 1500 / 1920.f}, // a match past 1 is 1
        {M::Expand, 0, 1280, 720, 720 / 1920.f},              // landscape: the whole height fits
        {M::Expand, 0, 390, 844, 390 / 1080.f},               // a tall phone: the whole width fits
        {M::Shrink, 0, 1280, 720, 1280 / 1080.f},
    };
    for (const Case& c : cases) {
        Screen::SetResolution(c.width, c.height);
        CanvasScaler* s = ScaledCanvas(c.mode, c.match);
        EXPECT_NEAR(s->ScaleFactorForScreen(), c.factor, 1e-4f) << c.width << "x" << c.height;
        canvas->gameObject()->SetActive(false);
    }
}

TEST_F(CanvasScalerTest, WidgetsKeepTheirPlaceInReferenceUnitsOnEveryScreen) {
    Screen::SetResolution(540, 960);
    ScaledCanvas(CanvasScaler::ScreenMatchMode::Expand);
    RectTransform* balance = TopRight({300, 60});
    EXPECT_EQ(canvas->rectTransform()->rect().width, 1080);
    // Half size on half the pixels: 150 x 30 pixels, 20 pixels from the top-right corner.
    Rect r = balance->GetWorldRect();
    EXPECT_NEAR(r.xMax(), 520, 1e-3f);
    EXPECT_NEAR(r.yMax(), 940, 1e-3f);
    EXPECT_NEAR(r.width, 150, 1e-3f);
    EXPECT_NEAR(r.height, 30, 1e-3f);

    // The window is resized to landscape: the next frame scales by the height and re-places the widget.
    Screen::SetResolution(1280, 720);
    Frame();
    const float f = 720 / 1920.f;
    r = balance->GetWorldRect();
    EXPECT_NEAR(r.xMax(), 1280 - 40 * f, 1e-2f);
    EXPECT_NEAR(r.yMax(), 720 - 40 * f, 1e-2f);
    EXPECT_NEAR(r.width, 300 * f, 1e-2f);
    // What is drawn is where the widget is.
    std::vector<UiDrawItem> items;
    UiDrawList::Build(items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_NEAR(items[0].corners[2].x, r.xMax(), 1e-2f);
    EXPECT_NEAR(items[0].corners[2].y, r.yMax(), 1e-2f);
}

TEST_F(CanvasScalerTest, PointerHitsTheScaledWidget) {
    Screen::SetResolution(540, 960);
    ScaledCanvas(CanvasScaler::ScreenMatchMode::Expand);
    RectTransform* corner = TopRight({100, 100});
    auto* recorder = corner->gameObject()->AddComponent<PointerRecorder>();
    // The widget covers pixels 450..500 across: a press at 490 reaches it, one at 440 does not.
    Pointer({440, 920}, true);
    Pointer({440, 920}, false);
    EXPECT_EQ(recorder->Joined(), "");
    Pointer({490, 920}, true);
    Pointer({490, 920}, false);
    EXPECT_EQ(recorder->Joined(), "down up click");
}

TEST_F(CanvasScalerTest, DisabledScalerLeavesTheCanvasAtScreenPixels) {
    Screen::SetResolution(540, 960);
    CanvasScaler* s = ScaledCanvas(CanvasScaler::ScreenMatchMode::Expand);
    RectTransform* balance = TopRight({300, 60});
    s->SetEnabled(false);
    Frame();
    const Rect r = balance->GetWorldRect();
    EXPECT_NEAR(r.xMax(), 500, 1e-3f);
    EXPECT_NEAR(r.width, 300, 1e-3f);
    EXPECT_EQ(canvas->rectTransform()->rect().width, 540);
}

TEST_F(CanvasScalerTest, ConstantPixelSizeAndUnusableValuesKeepAFiniteFactor) {
    CanvasScaler* s = ScaledCanvas(CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    s->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    s->scaleFactor = 2;
    EXPECT_FLOAT_EQ(s->ScaleFactorForScreen(), 2);
    s->scaleFactor = 0;
    EXPECT_GT(s->ScaleFactorForScreen(), 0);
    s->scaleFactor = NAN;
    EXPECT_FLOAT_EQ(s->ScaleFactorForScreen(), 1);
    s->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    s->referenceResolution = {0, 1920};
    EXPECT_FLOAT_EQ(s->ScaleFactorForScreen(), 1);
}

} // namespace
} // namespace UiTesting
