/*
 * Feeds pointer samples through the input and frame loop and checks which widget receives the
 * down, drag, up and click events. Recorders or click counters are attached to widgets near the
 * middle of the screen, Pointer sends one sample per frame, and the recorded order is compared as
 * a string. Some tests ask EventSystem::Raycast directly, which answers for the current state
 * without a frame. The cases cover stacking order, bubbling to parents, canvas groups, the drag
 * threshold and the counting of clicks.
 */
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace UiTesting {
namespace {

class PointerEventTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
    }
    // The recorder goes on the same object as the widget's Image, so a hit on that image finds the
    // handlers at once, without bubbling.
    PointerRecorder* Recorded(RectTransform* rt) { return rt->gameObject()->AddComponent<PointerRecorder>(); }
    Canvas* canvas = nullptr;
};

TEST_F(PointerEventTest, DownDragAndUpGoToTheTopmostWidgetThatWasPressed) {
    // Two overlapping widgets; the later sibling is drawn on top.
    PointerRecorder* below = Recorded(MakeWidget("Below", canvas, {-50, 0}, {200, 200}));
    PointerRecorder* above = Recorded(MakeWidget("Above", canvas, {50, 0}, {200, 200}));

    // "Below" covers x from 250 to 450 and "Above" from 350 to 550, so x = 400 and 420 lie in both
    // and x = 260 lies in "Below" alone.
    Pointer({400, 300}, true);
    Pointer({420, 300}, true); // past the drag threshold
    Pointer({260, 300}, true); // now over "Below" only: the drag stays with the pressed widget
    // Released where the pointer already was, so this sample adds an up but no third drag.
    Pointer({260, 300}, false);

    EXPECT_EQ(above->Joined(), "down drag drag up"); // released elsewhere: no click
    EXPECT_TRUE(below->events.empty());
    ASSERT_EQ(above->positions.size(), 4u);
    EXPECT_EQ(above->positions[1], (Vector2{420, 300}));
    EXPECT_EQ(above->positions[3], (Vector2{260, 300}));
    EXPECT_FALSE(above->sawPressCamera); // overlay canvases have no camera
}

TEST_F(PointerEventTest, MovesWithinTheDragThresholdAreNotDrags) {
    PointerRecorder* r = Recorded(MakeWidget("Pad", canvas, {}, {200, 200}));
    Pointer({400, 300}, true);
    // A move of 5 in each direction is about 7.07 pixels, which stays within the threshold; the 20
    // pixels of the test above go past it.
    Pointer({405, 305}, true);
    Pointer({405, 305}, false);
    EXPECT_EQ(r->Joined(), "down up click");
}

TEST_F(PointerEventTest, EventsBubbleFromTheHitGraphicToTheFirstParentThatHandlesThem) {
    RectTransform* panel = MakeWidget("Panel", canvas, {}, {300, 300});
    PointerRecorder* r = Recorded(panel);
    MakeWidget("Icon", panel, {}, {50, 50}); // a graphic of its own without handlers
    Pointer({400, 300}, true);
    Pointer({400, 300}, false);
    EXPECT_EQ(r->Joined(), "down up click");
    // The raycast itself still reports the icon; it is the event delivery that climbs to the
    // panel.
    EXPECT_EQ(EventSystem::Raycast({400, 300}).gameObject->name, "Icon");
}

TEST_F(PointerEventTest, TheCanvasWithTheHigherSortingOrderIsOnTop) {
    // The front canvas is created first, so creation order cannot be what puts it on top.
    Canvas* front = MakeCanvas("Front", 5);
    Canvas* back = MakeCanvas("Back", 1);
    PointerRecorder* onFront = Recorded(MakeWidget("On Front", front, {}, {100, 100}));
    PointerRecorder* onBack = Recorded(MakeWidget("On Back", back, {}, {100, 100}));
    Pointer({400, 300}, true);
    Pointer({400, 300}, false);
    EXPECT_EQ(onFront->Joined(), "down up click");
    EXPECT_TRUE(onBack->events.empty());

    // Now 0 against 1 for "Back". The raycast sees the new order at once.
    front->sortingOrder = 0;
    EXPECT_EQ(EventSystem::Raycast({400, 300}).gameObject->name, "On Back");
}

// A button "Top" over a button "Bottom", with "Top" changed in one way; a click in the middle.
TEST_F(PointerEventTest, HiddenPassThroughAndNonInteractableWidgetsTakeNoClick) {
    // Three outcomes are possible. With 1, 0 the top button takes the click, even when its image
    // is transparent. With 0, 1 the top is no target at all and the click reaches the bottom. With
    // 0, 0 the top still catches the pointer but does not react, and the click must not fall
    // through to the button behind it.
    struct Case {
        const char* name;
        void (*change)(GameObject& top);
        int topClicks, bottomClicks;
    } cases[] = {
        {"unchanged", [](GameObject&) {}, 1, 0},
        {"object inactive", [](GameObject& t) { t.SetActive(false); }, 0, 1},
        {"image disabled", [](GameObject& t) { t.GetComponent<Image>()->SetEnabled(false); }, 0, 1},
        {"image not a raycast target", [](GameObject& t) { t.GetComponent<Image>()->raycastTarget = false; },
         0, 1},
        {"image fully transparent", [](GameObject& t) { t.GetComponent<Image>()->color.a = 0; }, 1, 0},
        {"group alpha 0", [](GameObject& t) { t.AddComponent<CanvasGroup>()->alpha = 0; }, 1, 0},
        {"group lets raycasts through",
         [](GameObject& t) { t.AddComponent<CanvasGroup>()->blocksRaycasts = false; }, 0, 1},
        {"group not interactable", [](GameObject& t) { t.AddComponent<CanvasGroup>()->interactable = false; },
         0, 0},
        {"button not interactable", [](GameObject& t) { t.GetComponent<Button>()->interactable = false; }, 0,
         0},
        {"button component disabled", [](GameObject& t) { t.GetComponent<Button>()->SetEnabled(false); }, 0,
         0},
        {"disabled group has no say",
         [](GameObject& t) {
             auto* g = t.AddComponent<CanvasGroup>();
             g->blocksRaycasts = false;
             // While the group is disabled its blocksRaycasts value does not count, so the top
             // button is hit as if it had no group.
             g->SetEnabled(false);
         },
         1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a reset runtime, so the resolution and a canvas are set up again
        // and the fixture's canvas is not used here.
        Runtime::Get().Reset();
        Screen::SetResolution(kWidth, kHeight);
        Canvas* root = MakeCanvas();
        Button* bottom = MakeButton("Bottom", root, {}, {200, 200});
        Button* top = MakeButton("Top", root, {}, {100, 100});
        int topClicks = 0, bottomClicks = 0;
        top->onClick.Subscribe([&] { ++topClicks; });
        bottom->onClick.Subscribe([&] { ++bottomClicks; });
        c.change(*top->gameObject());

        Pointer({400, 300}, true);
        Pointer({400, 300}, false);
        EXPECT_EQ(topClicks, c.topClicks);
        EXPECT_EQ(bottomClicks, c.bottomClicks);
    }
}

TEST_F(PointerEventTest, AGroupThatIgnoresItsParentsTakesThePointerAgain) {
    RectTransform* panel = MakeWidget("Panel", canvas, {}, {300, 300});
    panel->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Button* inner = MakeButton("Inner", panel, {}, {100, 100});
    auto* own = inner->gameObject()->AddComponent<CanvasGroup>();
    // The inner group has its default settings, yet the parent group's blocksRaycasts = false
    // still applies to it, so nothing is hit.
    EXPECT_FALSE(EventSystem::Raycast({400, 300}));
    // From here the inner group's own settings decide, and the button is a target again although
    // the panel is not.
    own->ignoreParentGroups = true;
    EXPECT_EQ(EventSystem::Raycast({400, 300}).gameObject, inner->gameObject());
}

TEST_F(PointerEventTest, AQuickTapBetweenTwoFramesStillClicks) {
    Button* b = MakeButton("Tap", canvas, {}, {100, 100});
    int clicks = 0;
    b->onClick.Subscribe([&] { ++clicks; });
    // Both samples arrive before a single frame. The press must not be overwritten by the release,
    // or the tap would be lost.
    Input::SetPointer({400, 300}, true);
    Input::SetPointer({400, 300}, false);
    Frame();
    EXPECT_EQ(clicks, 1);
    // Both edges show in the same frame, while the button already counts as not held.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(PointerEventTest, TwoQuickClicksOnTheSameObjectCountAsADoubleClick) {
    Recorded(MakeWidget("Pad", canvas, {}, {100, 100}));
    for (int i = 0; i < 2; ++i) {
        Pointer({400, 300}, true);
        Pointer({400, 300}, false);
    }
    EXPECT_EQ(EventSystem::PointerData(0)->clickCount, 2);
    // Half a second is long enough to end the series, so the next press counts as 1 again. The
    // count is read before any release, so it is already updated on the press.
    RunSeconds(0.5);
    Pointer({400, 300}, true);
    EXPECT_EQ(EventSystem::PointerData(0)->clickCount, 1);
}

} // namespace
} // namespace UiTesting
