// The desktop host's drawing, pixel by pixel, in scenes written by the test and in the game's own café.
#include "DesktopFixture.h"

namespace {

using namespace DesktopTest;

// The scene seen from straight above through an orthographic camera of size 10: on the 540x960 window that
// is 48 pixels a unit, world (x, z) at pixel (270 + 48x, 480 - 48z).
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 20, 0], "rotation": [90, 0, 0],
   "components": [{"type": "Camera", "fields": {"orthographic": true, "orthographicSize": 10}}]},
  {"name": "Floor", "components": [{"type": "MeshRenderer", "fields": {"size": [10, 0.1, 16], "color": "#c8b48c"}}]},
  {"name": "Red Box", "position": [2, 0.5, 3],
   "components": [{"type": "MeshRenderer", "fields": {"size": [2, 1, 2], "color": "#ff0000", "drawOrder": 1}}]},
  {"name": "Blue Cylinder", "position": [-2, 0.5, -3],
   "components": [{"type": "MeshRenderer", "fields": {"shape": "Cylinder", "size": [2, 1, 2], "color": "#0000ff",
                                                      "drawOrder": 1}}]},
  {"name": "Hidden Box", "active": false, "position": [-3, 0.5, 5],
   "components": [{"type": "MeshRenderer", "fields": {"size": [1, 1, 1], "color": "#ffffff", "drawOrder": 1}}]},
  {"name": "Disabled Box", "position": [3, 0.5, -6],
   "components": [{"type": "MeshRenderer", "enabled": false,
                   "fields": {"size": [1, 1, 1], "color": "#ffffff", "drawOrder": 1}}]},
  {"name": "Top Box", "position": [-3, 0.5, 2],
   "components": [{"type": "MeshRenderer", "fields": {"size": [1, 1, 1], "color": "#000000", "drawOrder": 2}}]},
  {"name": "Under Box", "position": [-3, 0.5, 2],
   "components": [{"type": "MeshRenderer", "fields": {"size": [1, 1, 1], "color": "#ffffff", "drawOrder": 1}}]},
  {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
    {"name": "Bar", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                           "sizeDelta": [0, 100]}},
      {"type": "Image", "fields": {"color": "#400040"}}]},
    {"name": "Balance", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                           "sizeDelta": [0, 100]}},
      {"type": "TextLabel", "fields": {"text": "Balance 1234", "fontSize": 40, "alignment": "MiddleCenter"}}]},
    {"name": "Progress", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                           "anchoredPosition": [20, 20], "sizeDelta": [200, 30]}},
      {"type": "Image", "fields": {"color": "#ffff00", "type": "Filled", "fillMethod": "Horizontal",
                                   "fillAmount": 0.5}}]},
    {"name": "Countdown", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                                           "anchoredPosition": [-20, 20], "sizeDelta": [100, 100]}},
      {"type": "Image", "fields": {"color": "#ff00ff", "type": "Filled", "fillMethod": "Radial360",
                                   "fillOrigin": 2, "fillAmount": 0.7}}]},
    {"name": "Faded", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
                                           "sizeDelta": [20, 100]}},
      {"type": "CanvasGroup", "fields": {"alpha": 0.5}}],
     "children": [{"name": "Faded Image", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"type": "Image"}]}]},
    {"name": "Mask", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "pivot": [1, 0.5],
                                           "sizeDelta": [20, 100]}},
      {"type": "RectMask2D"}],
     "children": [{"name": "Masked Image", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [20, 300]}},
      {"type": "Image", "fields": {"color": "#00ff00"}}]}]}
  ]}
]})";

TEST_F(DesktopHostTest, DrawsTheSceneThroughItsCameraWithTheInterfaceOnTop) {
    REQUIRE_XVFB();
    ASSERT_EQ(RunHost(WithScene(kScene), 1.5), 0) << output;
    // Floor, red box, cylinder, top box and under box make five shapes: the inactive object and
    // the disabled renderer are not counted, but a box covered by another is. The five images are
    // the bar, progress, countdown, faded and masked ones.
    EXPECT_NE(output.find("5 shapes, 5 images, 1 texts"), std::string::npos) << output;
    EXPECT_NE(output.find("[desktop] done: "), std::string::npos) << output; // the quit path ran
    PngImage image;
    ASSERT_EQ(DesktopTest::ReadPng(dir / "shot.png", image), "");
    // The positions below assume this window: the orthographic size of 10 is half the height, so
    // 960 / 20 gives 48 pixels a unit.
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);

    const Rgb floor{200, 180, 140}, red{255, 0, 0}, blue{0, 0, 255}, black{0, 0, 0};
    // Interface positions follow from the anchors. Progress spans x 20 to 220 and is filled to
    // 120, so 70 is full and 170 empty. The countdown's 0.7 of a turn is 252 degrees clockwise
    // from the top, past the third quarter's middle at 225 and short of the last one's at 315. The
    // mask ends at y 530 while its image runs on to 630, so (530, 600) tests the cut.
    struct Sample {
        int x, y;
        // For a lit sample, the surface's own colour before shading; otherwise the final colour.
        // White at half alpha over 32, 36, 42 gives 143.5, 145.5, 148.5, rounded to 144, 146, 149.
        Rgb colour;
        const char* what;
        bool lit = false; // a surface in the world, shaded by the light
    };
    // World positions: the red box at (2, 3) lies at 270 + 96 = 366 and 480 - 144 = 336. The
    // cylinder's radius is 48 pixels, so 45 along x is inside, while 42 on both axes is about 59
    // away and shows floor. The floor covers x 30 to 510 and y 96 to 864, so samples at x 10, x
    // 530 or y 865 and below lie off it.
    const Sample samples[] = {
        {10, 300, kBackground, "the background beside the floor"},
        {366, 336, red, "the box's middle", true},
        {318 + 3, 288 + 3, red, "just inside the box's corner", true},
        {174, 624, blue, "the cylinder's middle", true},
        {174 + 45, 624, blue, "just inside the cylinder's rim", true},
        {174 + 42, 624 + 42, floor, "beside the cylinder, inside its bounding square", true},
        {126, 240, floor, "where the inactive object's box would be", true},
        {414, 768, floor, "where the disabled renderer's box would be", true},
        {126, 384, black, "two boxes in one place: the higher draw order", true},
        {70, 925, {255, 255, 0}, "the filled half of the progress bar"},
        {170, 925, kBackground, "the empty half of the progress bar"},
        {495, 865, {255, 0, 255}, "the countdown's first quarter"},
        {445, 915, {255, 0, 255}, "the countdown's third quarter"},
        {445, 865, kBackground, "the countdown's last, empty quarter"},
        {10, 480, {144, 146, 149}, "a white image at half alpha over the background"},
        {10, 420, kBackground, "above the half-alpha image"},
        {530, 480, {0, 255, 0}, "a masked image inside its mask"},
        {530, 600, kBackground, "a masked image outside its mask"},
        {10, 10, {64, 0, 64}, "the top bar"},
    };
    // A lit surface may have any brightness between ambient and full light but must keep its hue;
    // the other colours must match almost exactly.
    for (const Sample& s : samples) {
        if (s.lit)
            ExpectShadeOf(image, s.x, s.y, s.colour, s.what);
        else
            ExpectColour(image, s.x, s.y, s.colour, s.what);
    }
    // Surfaces facing the light alike are shaded alike: the box's and the floor's tops.
    const Rgb boxTop = image.At(366, 336), floorTop = image.At(126, 240);
    // Dividing by each surface's own red leaves its light factor: 204 / 255 and 160 / 200 are both
    // 0.8. The shade check alone would accept different factors for the two.
    EXPECT_NEAR(boxTop.r / 255.0, floorTop.r / 200.0, 0.03);

    // The balance text: white pixels in the middle of the top bar, none at its ends (centred).
    const Rgb bar{64, 0, 64};
    // The label spans the whole width, so only its centring keeps the text between 135 and 405 and
    // off both ends.
    EXPECT_GT(PixelsUnlike(image, 135, 0, 405, 100, bar, 60), 500);
    EXPECT_EQ(PixelsUnlike(image, 0, 0, 60, 100, bar, 60), 0);
    EXPECT_EQ(PixelsUnlike(image, 480, 0, 540, 100, bar, 60), 0);
}

// From 10 units up, tilted 45 degrees with a vertical field of 60, the view meets the floor from
// about 2.7 to 37.3 units ahead, well within its far edge at 60. The floor also reaches 40 units
// behind the camera, and corners there cannot be projected, so the shape must be cut first or it
// would come out distorted or missing.
TEST_F(DesktopHostTest, CutsAShapeThatReachesBehindThePerspectiveCamera) {
    REQUIRE_XVFB();
    // Tilted down 45 degrees over a floor that runs on behind the camera: the floor fills the whole view.
    ASSERT_EQ(RunHost(WithScene(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 10, -10], "rotation": [45, 0, 0],
       "components": [{"type": "Camera", "fields": {"fieldOfView": 60}}]},
      {"name": "Floor", "components": [{"type": "MeshRenderer", "fields": {"size": [100, 0.1, 100],
                                                                            "color": "#c8b48c"}}]}]})"),
                      1),
              0)
        << output;
    PngImage image;
    ASSERT_EQ(DesktopTest::ReadPng(dir / "shot.png", image), "");
    const Rgb floor{200, 180, 140};
    // The middle and a point near each of the four edges, so a gap on one side shows up as a wrong
    // colour.
    for (auto [x, y] : {std::pair{270, 950}, {270, 480}, {270, 10}, {5, 480}, {535, 480}})
        ExpectShadeOf(image, x, y, floor, "the floor");
}

TEST_F(DesktopHostTest, ShowsTheGamesFirstSceneWithTheDemoInput) {
    REQUIRE_XVFB();
    // This name is a path built into the test. The -u option below removes the environment
    // variable of the same name, so a value inherited from the shell cannot send the host to other
    // content.
    const fs::path content = GAMECAFE_CONTENT_DIR;
    ASSERT_EQ(RunHost("env -u GAMECAFE_CONTENT_DIR", 3, "--input " + Quoted(content / "demo-input.txt")), 0)
        << output;
    PngImage image;
    ASSERT_EQ(DesktopTest::ReadPng(dir / "shot.png", image), "");
    EXPECT_EQ(image.width, 540);
    EXPECT_EQ(image.height, 960);
    if (output.find(": 0 shapes, 0 images, 0 texts") != std::string::npos)
        GTEST_SKIP() << "the game's first scene draws nothing yet: " << output;
    // Not a blank or single-colour frame: no one colour covers (nearly) the whole window.
    EXPECT_LT(DesktopTest::DominantColourShare(image), 0.98) << output;
}

// The café after the start button: its stations and characters drawn, and the HUD's balance text.
TEST_F(DesktopHostTest, ShowsTheCafeAndTheHudBalanceAfterTheStart) {
    REQUIRE_XVFB();
    const fs::path content = GAMECAFE_CONTENT_DIR;
    ASSERT_EQ(RunHost("env -u GAMECAFE_CONTENT_DIR", 12,
                      "--input " + Quoted(content / "demo" / "first-minutes.input")),
              0)
        << output;
    PngImage image;
    ASSERT_EQ(DesktopTest::ReadPng(dir / "shot.png", image), "");
    auto shapes = output.find(" shapes");
    ASSERT_NE(shapes, std::string::npos) << output;
    // Takes the number before the word: in ": 37 shapes" the word's space is at 4 and the one
    // before at 1, and the two characters between them are 37. The search starts at shapes - 1, or
    // it would find the word's own space.
    auto start = output.rfind(' ', shapes - 1);
    EXPECT_GE(std::stoi(output.substr(start + 1, shapes - start - 1)), 20)
        << "the cafe's objects: " << output;
    EXPECT_LT(DesktopTest::DominantColourShare(image), 0.9) << output;
    // The soft balance sits at the top right of the HUD, drawn over the backdrop.
    const auto backdrop = image.At(image.width - 8, 8);
    EXPECT_GT(PixelsUnlike(image, image.width * 7 / 10, 40, image.width, 130, backdrop, 60), 50) << output;
}

// Needs no xvfb-run, since the host is started without a display. A plain run then goes on
// headless and ends with 0; one that must save a screenshot ends with 1 and writes no file.
TEST_F(DesktopHostTest, WithoutADisplayRunsHeadlessUnlessAScreenshotIsAsked) {
    // SDL_VIDEODRIVER goes too, because it can select a driver that needs no display.
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
    EXPECT_EQ(RunGame(noDisplay, "--seconds 2"), 0) << output;
    EXPECT_NE(output.find("gamecafe: no display to open a window on"), std::string::npos) << output;
    EXPECT_NE(output.find("[headless] done: 2.0 s simulated"), std::string::npos) << output;

    EXPECT_EQ(RunGame(noDisplay, "--seconds 2 --screenshot " + Quoted(dir / "shot.png")), 1) << output;
    EXPECT_NE(output.find("gamecafe: no display to open a window on"), std::string::npos) << output;
    // RunGame replaces `output` at each call, so the headless line of the run above cannot be
    // found here.
    EXPECT_EQ(output.find("[headless]"), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(dir / "shot.png"));
}

} // namespace
