/*
 * Feeds axis values, axis keys and pointer states into Input and checks what the game reads back.
 * Analogue values are readable at once, while the smoothed effect of keys and the edges of mouse
 * buttons need frames to pass, so the tests step the clock between setting and reading.
 */
#include "support/EngineFixture.h"

#include "engine/input/Input.h"

#include <cmath>

namespace {

using Engine::Input;

using InputTest = TestSupport::EngineFixture;

TEST_F(InputTest, AnalogueAxisValuesAreClampedAndTakeEffectAtOnce) {
    // Values outside -1 to 1 are cut to the nearer end, and NaN reads as 0.
    struct Case {
        float set, read;
    } cases[] = {{0.5f, 0.5f}, {-0.25f, -0.25f}, {2.0f, 1.0f}, {-3.0f, -1.0f}, {NAN, 0.0f}};
    for (const Case& c : cases) {
        Input::SetAxis("Horizontal", c.set);
        EXPECT_EQ(Input::GetAxis("Horizontal"), c.read) << c.set;
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.read) << c.set;
    }
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, KeysMoveTheAxisSmoothlyAndSnapThroughZeroWhenReversed) {
    Frame(); // the clock's first frame
    Input::SetAxisKeys("Horizontal", false, true);
    Frames(5); // 5/60 s at 3 units a second
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.25f, 1e-4f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // Another 30 frames would add 1.5, so the axis stops at its limit of 1.
    Frames(30);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);

    Input::SetAxisKeys("Horizontal", true, false);
    // The reversal drops the axis from 1 to 0 first, then one frame moves it by 3 / 60.
    Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-4f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);

    Input::SetAxisKeys("Horizontal", false, false);
    Frames(2);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
}

TEST_F(InputTest, TheLargerOfKeysAndAnalogueValueWins) {
    Input::SetAxis("Vertical", -0.8f);
    Input::SetAxisKeys("Vertical", false, true);
    Frame();
    // After one frame the keys have reached only 0.05, so -0.8 wins by size whatever its sign; the
    // raw value takes the keys at their full 1.
    EXPECT_EQ(Input::GetAxis("Vertical"), -0.8f);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
}

TEST_F(InputTest, AnAxisThatWasNeverSetUpReadsZeroAndIsReportedOnce) {
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Jump"), 0.0f);
    int reports = 0;
    for (auto& l : logLines)
        reports += l.text == "Input axis Jump is not set up";
    EXPECT_EQ(reports, 1);
}

TEST_F(InputTest, MouseButtonEdgesLastOneFrame) {
    // A pointer state set here shows in the button queries after the next frame.
    Input::SetPointer({10, 20}, true);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), (Engine::Vector3{10, 20, 0}));
    EXPECT_FALSE(Input::GetMouseButton(1));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::SetPointer({30, 40}, false);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    // A second finger is not the mouse.
    Input::SetPointer({5, 5}, true, 1);
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

} // namespace
