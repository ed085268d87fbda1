// The game's café at three window sizes (a small phone, a tall phone, a landscape desktop): the start
// screen's button, and after walking, the player in the middle of the view, the payment points' prices and
// the HUD's level bar and balances, all inside the window and apart.
#include "DesktopFixture.h"

namespace {

using namespace DesktopTest;

// Colours of the café's content: the player's shirt, the HUD's level bar frame, the soft currency's icon and
// the hard currency's text, the prices' text, the start button.
constexpr Rgb kPlayerShirt{47, 111, 208}, kLevelBarFrame{32, 22, 43}, kSoftIcon{224, 169, 48},
    kHardText{159, 216, 255}, kPriceText{255, 210, 122}, kStartButton{122, 209, 122}, kWhite{255, 255, 255};

struct WindowSize {
    const char* name;
    int width, height;
};
void PrintTo(const WindowSize& s, std::ostream* os) {
    *os << s.name << " " << s.width << "x" << s.height;
}

class WindowSizesTest : public DesktopHostTest, public ::testing::WithParamInterface<WindowSize> {
protected:
    // Plays the café from the test's data folder with the input, at the parameter's window size.
    PngImage Play(double seconds, const char* input) {
        std::ofstream(dir / "walk.input") << input;
        const WindowSize size = GetParam();
        const std::string args = "--seed 7 --window-size " + std::to_string(size.width) + "x" +
                                 std::to_string(size.height) + " --input " + Quoted(dir / "walk.input");
        PngImage image;
        EXPECT_EQ(RunHost("env -u GAMECAFE_CONTENT_DIR", seconds, args), 0) << output;
        EXPECT_EQ(ReadPng(dir / "shot.png", image), "") << output;
        EXPECT_EQ(image.width, size.width);
        EXPECT_EQ(image.height, size.height);
        return image;
    }

    static bool Near(Rgb got, Rgb want) { return ColourDistance(got, want) <= 6; }

    // Bounds strictly inside the window: nothing cut at an edge.
    static void ExpectInside(const PngImage& image, const PixelBox& box, const char* what) {
        EXPECT_GT(box.count, 0) << what << " is not drawn";
        EXPECT_GT(box.x0, 0) << what;
        EXPECT_GT(box.y0, 0) << what;
        EXPECT_LT(box.x1, image.width) << what;
        EXPECT_LT(box.y1, image.height) << what;
    }
};

TEST_P(WindowSizesTest, TheStartButtonFitsTheWindow) {
    REQUIRE_XVFB();
    const PngImage image = Play(7.5, "# the start screen, untouched\n");
    if (HasFatalFailure()) return;
    const PixelBox button =
        FindPixels(image, 0, 0, image.width, image.height, [](Rgb c) { return Near(c, kStartButton); });
    ExpectInside(image, button, "the start button");
    // A button, not a few stray pixels: a solid rectangle, wider than tall, with its white label inside.
    EXPECT_GT(button.count, (button.x1 - button.x0) * (button.y1 - button.y0) / 2);
    EXPECT_GT(button.x1 - button.x0, button.y1 - button.y0);
    const PixelBox label =
        FindPixels(image, button.x0, button.y0, button.x1, button.y1, [](Rgb c) { return Near(c, kWhite); });
    EXPECT_GT(label.count, 20) << "the button's label";
}

TEST_P(WindowSizesTest, AfterWalkingThePlayerIsCentredAndTheHudAndPricesFit) {
    REQUIRE_XVFB();
    // A player past the first tutorial phases, for whom the console room's payment point shows: the first
    // minutes of the demo, played headless on the same data folder.
    const std::filesystem::path demo =
        std::filesystem::path(GAMECAFE_CONTENT_DIR) / "demo" / "first-minutes.input";
    ASSERT_EQ(
        RunGame("env -u GAMECAFE_CONTENT_DIR", "--headless --seconds 70 --seed 7 --input " + Quoted(demo)), 0)
        << output;
    // Claim the daily bonus offered to a player past the core tutorials, start, then walk to the right for
    // two seconds (10 m) and stop.
    const PngImage image = Play(
        13, "8 click Daily Bonus Claim Button\n8.5 click Start Button\n9 joystick 1 0\n11 joystick 0 0\n");
    if (HasFatalFailure()) return;
    const int w = image.width, h = image.height;

    const PixelBox player = FindPixels(image, 0, 0, w, h, [](Rgb c) { return IsShadeOf(c, kPlayerShirt); });
    ASSERT_GT(player.count, 30) << "the player is not drawn";
    EXPECT_NEAR(player.cx, w / 2.0, w * 0.15) << "the player's middle across the view";
    EXPECT_NEAR(player.cy, h / 2.0, h * 0.2) << "the player's middle up the view";

    // The HUD sits in the top quarter; prices are drawn over the café below it.
    const int hudBottom = h / 4;
    const PixelBox prices = FindPixels(image, 0, hudBottom, w, h, [](Rgb c) { return Near(c, kPriceText); });
    EXPECT_GT(prices.count, 40) << "no payment point's price is drawn";

    const PixelBox levelBar =
        FindPixels(image, 0, 0, w, hudBottom, [](Rgb c) { return ColourDistance(c, kLevelBarFrame) <= 2; });
    const PixelBox softIcon = FindPixels(image, 0, 0, w, hudBottom, [](Rgb c) { return Near(c, kSoftIcon); });
    const PixelBox hardText = FindPixels(image, 0, 0, w, hudBottom, [](Rgb c) { return Near(c, kHardText); });
    ExpectInside(image, levelBar, "the level bar");
    ExpectInside(image, softIcon, "the soft currency's icon");
    ExpectInside(image, hardText, "the hard currency's balance");
    EXPECT_FALSE(levelBar.Overlaps(softIcon)) << "the level bar runs under the soft currency's icon";
    EXPECT_FALSE(levelBar.Overlaps(hardText)) << "the level bar runs under the hard currency's balance";
    EXPECT_LT(levelBar.x1, std::min(softIcon.x0, hardText.x0)) << "the level bar reaches the balances";
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowSizesTest,
                         ::testing::Values(WindowSize{"SmallPhone", 360, 640},
                                           WindowSize{"TallPhone", 390, 844},
                                           WindowSize{"LandscapeDesktop", 1280, 720}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
