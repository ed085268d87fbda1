// Tweens of widgets: each value moves from where it is to its end, the widget is the tween's target (kill
// by target, quiet stop on destruction), and the widget keeps its value in range.
#include "UiFixture.h"

#include "engine/tweens/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTweens.h"

#include <functional>
#include <vector>

namespace UiTesting {
namespace {

// The image and the canvas group sit on one game object while the slider and the scroll view have
// their own, so a test can tell a tween's target component from its game object. The widgets are
// reached through raw pointers that SetUp fills again for the next test.
class UiTweensTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        image = MakeWidget("Progress", canvas, {}, {100, 20})->gameObject()->GetComponent<Image>();
        group = image->gameObject()->AddComponent<CanvasGroup>();
        slider =
            MakeWidget("Quest Slider", canvas, {0, 100}, {200, 20})->gameObject()->AddComponent<Slider>();
        // Tween ends such as 8 must lie within the range, or the slider would clamp them. The
        // minimum stays at 0, so halfway to 8 is 4.
        slider->SetMaxValue(10);
        // A 200 x 200 view over 1000 x 1000 content, showing its bottom-left end.
        RectTransform* view = MakeWidget("Shop Scroll", canvas, {0, -150}, {200, 200});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->content = MakeWidget("Content", view, {}, {1000, 1000});
        // A known start makes the halfway values easy to derive: from {0, 0} to {1, 0.5} the
        // middle is {0.5, 0.25}.
        scroll->SetNormalizedPosition({0, 0});
    }
    // Frames of a quarter second, so that tween times fall on frame boundaries.
    void Quarters(int count) { Frames(count, 0.25); }

    Canvas* canvas = nullptr;
    Image* image = nullptr;
    CanvasGroup* group = nullptr;
    Slider* slider = nullptr;
    ScrollRect* scroll = nullptr;
};

// The size check comes first because the loop indexes both vectors by the length of the actual
// one. A failed ASSERT leaves this helper but not the test that called it, so the remaining cases
// still run.
void ExpectValues(const std::vector<float>& actual, const std::vector<float>& expected, const char* name) {
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << name << " [" << i << "]";
}

std::vector<float> Channels(Color c) {
    return {c.r, c.g, c.b, c.a};
}

TEST_F(UiTweensTest, EachWidgetValueMovesToItsEnd) {
    struct Case {
        const char* name;
        std::function<Tween()> make;
        std::function<std::vector<float>()> read;
        std::vector<float> halfway, end;
    } cases[] = {
        {"fill amount",
         [&] { return Tweens::FillAmount(image, 0.2f, 1); },
         [&] { return std::vector<float>{image->fillAmount()}; },
         {0.6f},
         {0.2f}},
        {"canvas group fade",
         [&] { return Tweens::Fade(group, 0, 1); },
         [&] { return std::vector<float>{group->alpha}; },
         {0.5f},
         {0}},
        {"graphic fade keeps the colour",
         [&] {
             // The start colour is set when the case runs, not when the table is built. Red, green
             // and blue differ from one another, so a fade that touched any of them would show.
             image->color = Color{1, 0.5f, 0.25f, 1};
             return Tweens::Fade(image, 0, 1);
         },
         [&] { return Channels(image->color); },
         {1, 0.5f, 0.25f, 0.5f},
         {1, 0.5f, 0.25f, 0}},
        {"graphic colour",
         [&] {
             // The fade before this case left the alpha at 0, so the start is set again. From
             // white, halfway to {0, 0.5, 1, 0.5} is {0.5, 0.75, 1, 0.75}, the mean of both ends
             // in each channel.
             image->color = Color::White();
             return Tweens::Tint(image, Color{0, 0.5f, 1, 0.5f}, 1);
         },
         [&] { return Channels(image->color); },
         {0.5f, 0.75f, 1, 0.75f},
         {0, 0.5f, 1, 0.5f}},
        {"slider value",
         [&] { return Tweens::SliderValue(slider, 8, 1); },
         [&] { return std::vector<float>{slider->value()}; },
         {4},
         {8}},
        {"scroll position",
         [&] {
             return Tweens::NormalizedPosition(scroll, {1, 0.5f}, 1);
         },
         [&] {
             Vector2 p = scroll->normalizedPosition();
             return std::vector<float>{p.x, p.y};
         },
         {0.5f, 0.25f},
         {1, 0.5f}},
    };
    for (const Case& c : cases) {
        // The linear ease makes the value after two quarters of a one-second tween the plain mean
        // of start and end. The tween is made here, inside the loop, so that it starts from
        // whatever the earlier cases left behind.
        Tween tween = c.make().SetEase(Ease::Linear);
        Quarters(2);
        ExpectValues(c.read(), c.halfway, c.name);
        Quarters(2);
        ExpectValues(c.read(), c.end, c.name);
        EXPECT_FALSE(tween.IsActive()) << c.name;
    }
}

TEST_F(UiTweensTest, ASliderTweenNotifiesAndStaysInRange) {
    std::vector<float> seen;
    slider->onValueChanged.Subscribe([&](float v) { seen.push_back(v); });
    slider->SetWholeNumbers(true);
    // The end of 40 is not clamped before the tween runs. After the first quarter the tween asks
    // for 40 * 0.25 = 10, which is already the maximum; the later 20, 30 and 40 are clamped to 10
    // as well, so the value doesn't move again and one event is raised. A tween towards a clamped
    // end of 10 would have passed through smaller whole numbers first.
    Tweens::SliderValue(slider, 40, 1).SetEase(Ease::Linear);
    Quarters(4);
    EXPECT_EQ(slider->value(), 10.0f);
    EXPECT_EQ(seen, (std::vector<float>{10})) << "whole numbers in range: 0 to 10 in the first quarter";

    image->SetFillAmount(0.5f);
    Tweens::FillAmount(image, 3, 0.5f);
    Quarters(2);
    EXPECT_EQ(image->fillAmount(), 1.0f);
}

TEST_F(UiTweensTest, KillByTheWidgetFindsItsTweens) {
    // The fill starts at 1, so with a linear ease it stands at 1 - 0.25 = 0.75 when it is killed a
    // quarter of the way through.
    Tween fill = Tweens::FillAmount(image, 0, 1).SetEase(Ease::Linear);
    Tween fade = Tweens::Fade(image, 0, 1);
    Tween groupFade = Tweens::Fade(group, 0, 1);
    bool completed = false;
    groupFade.OnComplete([&] { completed = true; });
    Quarters(1);

    // The count covers the fill and the fade, which both target the image. The group's fade
    // survives although the group is on the same game object, because the target is the component.
    EXPECT_EQ(Tweens::Kill(image), 2);
    EXPECT_FALSE(fill.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_NEAR(image->fillAmount(), 0.75f, 1e-4f) << "killed where it was";
    EXPECT_TRUE(groupFade.IsActive()) << "another widget's tween";

    // With true the tween is completed before it goes: the alpha jumps to its end of 0 and
    // OnComplete runs, although three quarters of the time was left.
    EXPECT_EQ(Tweens::Kill(group, true), 1);
    EXPECT_TRUE(completed);
    EXPECT_EQ(group->alpha, 0.0f);
}

TEST_F(UiTweensTest, ATweenOfADestroyedWidgetStopsQuietly) {
    int calls = 0;
    Tween tween =
        Tweens::Tint(image, Color{0, 0, 0, 1}, 1).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
    // The widget is destroyed while its tween is under way. The eight quarters after that reach
    // well past the one-second end, so a late completion or kill callback would have been counted.
    Quarters(1);
    Object::Destroy(image->gameObject());
    Quarters(8);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(calls, 0);
}

TEST_F(UiTweensTest, NoWidgetMakesNoTween) {
    // Fade takes either a CanvasGroup or a Graphic, so a bare nullptr would be ambiguous; the
    // casts pick the overload.
    const Tween tweens[] = {
        Tweens::FillAmount(nullptr, 1, 1),
        Tweens::Fade(static_cast<CanvasGroup*>(nullptr), 1, 1),
        Tweens::Fade(static_cast<Graphic*>(nullptr), 1, 1),
        Tweens::Tint(nullptr, Color::White(), 1),
        Tweens::SliderValue(nullptr, 1, 1),
        Tweens::NormalizedPosition(nullptr, {1, 1}, 1),
    };
    for (const Tween& t : tweens)
        EXPECT_FALSE(t.IsActive());
    // An inactive handle alone could hide a tween that was still registered, so the system's own
    // count is checked too.
    EXPECT_EQ(Tweens::GetStats().tweeners, 0);
}

} // namespace
} // namespace UiTesting
