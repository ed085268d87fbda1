/*
 * Checks how slider, image fill, toggle and scroll view keep their values in range, show them
 * through their rects and graphics, and raise change events. Values are set directly in some tests
 * and through simulated pointer presses and drags in others, and the results are read back from
 * the widget, its world rect or a list of received events. Pointer positions are screen points: a
 * widget placed at the canvas centre has its middle at {400, 300}. Expected numbers in the scroll
 * tests follow from the content being 800 taller than its viewport.
 */
#include "UiFixture.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <cmath>

namespace UiTesting {
namespace {

class WidgetTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
    }
    Canvas* canvas = nullptr;
};

TEST_F(WidgetTest, SliderValueStaysInItsRange) {
    struct Case {
        float min, max;
        bool whole;
        float set, read;
    } cases[] = {
        {0, 1, false, 0.5f, 0.5f}, {0, 1, false, 1.5f, 1.0f},  {0, 1, false, -1.0f, 0.0f},
        {0, 10, true, 3.4f, 3.0f}, {0, 10, true, 3.6f, 4.0f},  {5, 10, false, 2.0f, 5.0f},
        {5, 10, false, NAN, 5.0f}, {-2, 2, false, 1.0f, 1.0f},
    };
    Slider* slider = MakeWidget("Slider", canvas, {}, {200, 20})->gameObject()->AddComponent<Slider>();
    // One slider serves the whole table, so the range and the rounding are set before the value,
    // which is then judged by the new range. Whole numbers round to the nearest, 3.4 to 3 and 3.6
    // to 4, and a NaN reads back as the minimum, 5.
    for (const Case& c : cases) {
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        slider->SetWholeNumbers(c.whole);
        slider->SetValue(c.set);
        EXPECT_EQ(slider->value(), c.read) << c.min << ".." << c.max << " set " << c.set;
    }
}

TEST_F(WidgetTest, SliderRaisesOnValueChangedOnlyWhenTheValueMoves) {
    Slider* slider = MakeWidget("Slider", canvas, {}, {200, 20})->gameObject()->AddComponent<Slider>();
    slider->SetMaxValue(10);
    std::vector<float> seen;
    slider->onValueChanged.Subscribe([&](float v) { seen.push_back(v); });
    slider->SetValue(8);
    slider->SetValue(8);
    slider->SetValue(12); // clamped to 10
    // The value drops to 3 without an event, so 3 is missing from the list. It still counts as the
    // current value: the new maximum of 2 then clamps 3 to 2 and does raise one.
    slider->SetValueWithoutNotify(3);
    slider->SetMaxValue(2); // the value moves into the new range
    EXPECT_EQ(seen, (std::vector<float>{8, 10, 2}));
    // The range is now 0 to 2 and the value 2, so the normalised value is at its end.
    EXPECT_EQ(slider->normalizedValue(), 1.0f);
}

TEST_F(WidgetTest, SliderShowsTheValueWithItsFillAndFollowsThePointer) {
    RectTransform* area = MakeWidget("Slider", canvas, {}, {200, 20}); // x 300 to 500
    Slider* slider = area->gameObject()->AddComponent<Slider>();
    // With a size of zero the fill gets its width from its anchors alone: 0.25 of the 200 wide
    // area is 50.
    RectTransform* fill = MakeWidget("Fill", area, {}, {0, 0});
    slider->fillRect = fill;
    slider->SetValue(0.25f);
    EXPECT_EQ(fill->anchorMax().x, 0.25f);
    EXPECT_NEAR(fill->GetWorldRect().width, 50, 1e-3f);

    // The slider starts at x 300 and is 200 wide, so the pointer gives (450 - 300) / 200 = 0.75.
    // The next position keeps the press down, so it drags on: 600 would give 1.5 and is clamped to
    // 1.
    Pointer({450, 300}, true);
    EXPECT_NEAR(slider->value(), 0.75f, 1e-5f);
    Pointer({600, 300}, true); // past the end
    EXPECT_EQ(slider->value(), 1.0f);
    Pointer({600, 300}, false);

    slider->interactable = false;
    // If the slider still listened, a press here would set it to (350 - 300) / 200 = 0.25.
    Pointer({350, 300}, true);
    Pointer({350, 300}, false);
    EXPECT_EQ(slider->value(), 1.0f);
}

TEST_F(WidgetTest, ImageFillAmountIsClampedToZeroToOne) {
    struct Case {
        // NaN reads back as 0. It follows a case that left the fill at 1, so it is really written
        // as 0 and not just ignored.
        float set, read;
    } cases[] = {{0.3f, 0.3f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {-0.5f, 0.0f}, {1.5f, 1.0f}, {NAN, 0.0f}};
    Image* image = MakeWidget("Bar", canvas, {}, {100, 10})->gameObject()->GetComponent<Image>();
    EXPECT_EQ(image->fillAmount(), 1.0f);
    for (const Case& c : cases) {
        image->SetFillAmount(c.set);
        EXPECT_EQ(image->fillAmount(), c.read) << c.set;
    }
}

TEST_F(WidgetTest, ToggleFlipsOnClickAndShowsItsGraphicWhileOn) {
    RectTransform* box = MakeWidget("Sound Toggle", canvas, {}, {60, 60});
    Toggle* toggle = box->gameObject()->AddComponent<Toggle>();
    Image* check = MakeWidget("Check", box, {}, {40, 40})->gameObject()->GetComponent<Image>();
    // The check lies over the middle of the box, where the pointer goes down. Out of raycasting,
    // it leaves the box with the toggle as the hit.
    check->raycastTarget = false;
    toggle->graphic = check;
    std::vector<bool> seen;
    toggle->onValueChanged.Subscribe([&](bool on) { seen.push_back(on); });
    for (int i = 0; i < 2; ++i) {
        Pointer({400, 300}, true);
        Pointer({400, 300}, false);
    }
    // The toggle starts on, so the first click reports false and the second true, and the check
    // ends up shown again.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(check->enabled());
    toggle->SetIsOn(false);
    EXPECT_FALSE(check->enabled());
}

class ScrollRectTest : public UiTest {
protected:
    // A 200 x 200 viewport (y 200 to 400) over a 200 x 1000 list whose pivot and anchors are at its top.
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        RectTransform* view = MakeWidget("Shop Scroll", canvas, {}, {200, 200});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        content = MakeWidget("Content", view, {}, {200, 1000});
        // With anchors and pivot at the top edge, an anchored position of 0 puts the top of the
        // list at the top of the viewport, y 400, and a positive y scrolls the list up.
        content->SetAnchorMin({.5f, 1});
        content->SetAnchorMax({.5f, 1});
        content->SetPivot({.5f, 1});
        content->SetAnchoredPosition({0, 0});
        scroll->content = content;
        scroll->horizontal = false;
    }
    Canvas* canvas = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, NormalisedPositionPlacesTheContent) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-5f); // the top shows
    struct Case {
        // The list can travel 1000 - 200 = 800, so its bottom is at 200 - 800 * position: 200 for
        // 0, -200 for 0.5 and -600 for 1. Values outside 0 to 1 are held at the nearer end.
        float set, read, contentBottom;
    } cases[] = {{0, 0, 200}, {0.5f, 0.5f, -200}, {1, 1, -600}, {2, 1, -600}, {-1, 0, 200}};
    for (const Case& c : cases) {
        scroll->SetVerticalNormalizedPosition(c.set);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.read, 1e-5f) << c.set;
        EXPECT_NEAR(content->GetWorldRect().y, c.contentBottom, 1e-3f) << c.set;
    }
    std::vector<Vector2> seen;
    scroll->onValueChanged.Subscribe([&](Vector2 p) { seen.push_back(p); });
    // The last case left the list at 0, so this call does move it and raises the single event.
    scroll->SetNormalizedPosition({0, 1});
    scroll->SetNormalizedPosition({0, 1}); // already there: no event
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0].y, 1.0f, 1e-5f);
}

TEST_F(ScrollRectTest, DraggingMovesTheContentWithinTheViewportAndCancelsTheClickOfAnItem) {
    Button* item = MakeButton("Offer", content, {}, {200, 100}); // the list's first item, y 300 to 400
    item->rectTransform()->SetAnchorMin({.5f, 1});
    item->rectTransform()->SetAnchorMax({.5f, 1});
    item->rectTransform()->SetPivot({.5f, 1});
    int clicks = 0;
    item->onClick.Subscribe([&] { ++clicks; });
    Pointer({400, 350}, true);
    // The press began at y 350, so the content follows by 450 - 350 = 100 and its top goes from
    // 400 to 500. Moving on to 250 would put the top at 300, below the top of the viewport, so it
    // is held at 400.
    Pointer({400, 450}, true); // content up by 100
    EXPECT_NEAR(content->GetWorldRect().yMax(), 500, 1e-3f);
    Pointer({400, 250}, true); // back down past its top: held at the top
    EXPECT_NEAR(content->GetWorldRect().yMax(), 400, 1e-3f);
    Pointer({400, 250}, false);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(item->isPressed());
}

TEST_F(ScrollRectTest, AMaskedViewportKeepsThePointerOffItemsScrolledOutOfView) {
    MakeButton("Offer", content, {}, {200, 1000}); // covers the whole list, most of it below the viewport
    // The list reaches from y 400 down to -600, so y 150 is on the button though below the
    // viewport, whose lower edge is 200. A ScrollRect alone doesn't stop the hit; the mask added
    // next does, while y 250 stays inside it and still hits.
    EXPECT_EQ(EventSystem::Raycast({400, 150}).gameObject->name, "Offer");
    scroll->gameObject()->AddComponent<RectMask2D>();
    EXPECT_FALSE(EventSystem::Raycast({400, 150}));
    EXPECT_EQ(EventSystem::Raycast({400, 250}).gameObject->name, "Offer");
}

} // namespace
} // namespace UiTesting
