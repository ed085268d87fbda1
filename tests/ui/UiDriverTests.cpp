/*
 * Checks the driver that plays clicks and drags on widgets found by name. A click is complete when
 * UiDriver::Click returns, and its result says whether the button could be reached. A drag is
 * different: the call starts it, and the frames that follow play it step by step. The tests
 * therefore run frames after a drag but not after a click.
 */
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiDriver.h"

namespace UiTesting {
namespace {

class UiDriverTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
    }
    Canvas* canvas = nullptr;
};

TEST_F(UiDriverTest, ClicksANamedButtonThroughThePointerPath) {
    Button* start = MakeButton("Start Button", canvas, {100, -50}, {120, 40});
    int clicks = 0;
    start->onClick.Subscribe([&] { ++clicks; });
    EXPECT_TRUE(UiDriver::Click("Start Button"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiDriverTest, AButtonThatCannotBeReachedIsNotClicked) {
    Button* hidden = MakeButton("Hidden", canvas, {}, {100, 100});
    hidden->gameObject()->SetActive(false);
    EXPECT_FALSE(UiDriver::Click("Hidden"));
    EXPECT_TRUE(LogContains("UiDriver: no active button named \"Hidden\""));
    // An unknown name gets the same answer as an inactive button.
    EXPECT_FALSE(UiDriver::Click("Nothing Of That Name"));

    Button* covered = MakeButton("Covered", canvas, {-200, 0}, {100, 100});
    // A later sibling is drawn on top, and this 150 x 150 image hides the whole 100 x 100 button.
    // It has no handlers, but it still takes the hit.
    MakeWidget("Cover", canvas, {-200, 0}, {150, 150});
    int clicks = 0;
    covered->onClick.Subscribe([&] { ++clicks; });
    EXPECT_FALSE(UiDriver::Click("Covered"));

    Button* locked = MakeButton("Locked", canvas, {200, 0}, {100, 100});
    // Nothing covers this button; it is refused because its group is not interactable.
    locked->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    locked->onClick.Subscribe([&] { ++clicks; });
    EXPECT_FALSE(UiDriver::Click("Locked"));
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiDriverTest, AmongButtonsOfTheSameNameTheReachableOneIsClicked) {
    Button* first = MakeButton("Close Button", canvas, {-200, 0}, {100, 100});
    // Covers the first button, so a driver that stopped at the first match by name would fail.
    MakeWidget("Cover", canvas, {-200, 0}, {150, 150});
    Button* second = MakeButton("Close Button", canvas, {200, 0}, {100, 100});
    int firstClicks = 0, secondClicks = 0;
    first->onClick.Subscribe([&] { ++firstClicks; });
    second->onClick.Subscribe([&] { ++secondClicks; });
    EXPECT_TRUE(UiDriver::Click("Close Button"));
    EXPECT_EQ(firstClicks, 0);
    EXPECT_EQ(secondClicks, 1);
}

TEST_F(UiDriverTest, DragsOnAPanelOverFrames) {
    RectTransform* area = MakeWidget("Joystick Area", canvas, {-100, -100}, {300, 300}); // centre (300, 200)
    auto* r = area->gameObject()->AddComponent<PointerRecorder>();
    // The points are offsets from the area's centre. Four steps over 100 pixels are 25 each, so
    // the pointer goes from x = 300 through 325, 350 and 375 to 400.
    ASSERT_TRUE(UiDriver::Drag("Joystick Area", {0, 0}, {100, 0}, 4));
    Frame();
    EXPECT_EQ(r->Joined(), "down");
    EXPECT_TRUE(Input::GetMouseButton(0));
    // The first frame pressed; each of these four moves one step, and the last one also releases.
    // The release at x = 400 is still inside the area (150 to 450), so a click follows.
    Frames(4);
    EXPECT_FALSE(UiDriver::IsPlaying());
    EXPECT_EQ(r->Joined(), "down drag drag drag drag up click");
    ASSERT_EQ(r->positions.size(), 7u);
    EXPECT_EQ(r->positions.front(), (Vector2{300, 200}));
    EXPECT_EQ(r->positions[1], (Vector2{325, 200}));
    EXPECT_EQ(r->positions.back(), (Vector2{400, 200}));
    EXPECT_FALSE(Input::GetMouseButton(0));

    EXPECT_FALSE(UiDriver::Drag("No Such Panel", {}, {10, 0}, 2));
    EXPECT_FALSE(UiDriver::IsPlaying());
}

TEST_F(UiDriverTest, AHeldDragKeepsThePointerDownAndAClickDoesNotDisturbIt) {
    auto* pad =
        MakeWidget("Pad", canvas, {-200, 0}, {200, 200})->gameObject()->AddComponent<PointerRecorder>();
    Button* button = MakeButton("Button", canvas, {200, 0}, {100, 100});
    // This form takes screen points, and the final false leaves the pointer down at the end.
    UiDriver::Drag({200, 300}, {260, 300}, 2, false);
    // More frames than the press and two steps need; holding still adds no further drag events.
    Frames(5);
    EXPECT_EQ(pad->Joined(), "down drag drag");
    EXPECT_TRUE(UiDriver::Click("Button"));
    EXPECT_EQ(button->clickCount(), 1);

    // The test itself lets go, at the point where the drag stopped. The pad then gets its up and
    // click, so the click on the button in between did not take over the press.
    Input::SetPointer({260, 300}, false);
    Frame();
    EXPECT_EQ(pad->Joined(), "down drag drag up click");
}

} // namespace
} // namespace UiTesting
