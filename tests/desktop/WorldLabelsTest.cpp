// World labels (a level sign's board text) as the window draws them: one in view at its place, and one
// beside the view that sits just in front of the camera, whose projection runs to a hundred thousand pixels,
// left out instead of failing the frame.
#include "DesktopFixture.h"

namespace {

using namespace DesktopTest;

// The café's camera tilted down 60 degrees, at a level sign's height above the floor's middle: a label
// on the line of sight 8.8 m away, and a second one down and to the left of the camera, 0.7 m in front of
// its plane and far out of view.
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [2, 9, 7.2], "rotation": [60, 0, 0],
   "components": [{"type": "Camera", "fields": {"fieldOfView": 60}}]},
  {"name": "Floor", "components": [{"type": "MeshRenderer", "fields": {"size": [60, 0.1, 60], "color": "#c8b48c"}}]},
  {"name": "Sign In View", "position": [2, 1.4, 11.6], "scale": [0.01, 0.01, 0.01],
   "components": [{"type": "Canvas", "fields": {"renderMode": "WorldSpace"}}, {"type": "FaceCamera"}],
   "children": [{"name": "Sign In View Text", "components": [
     {"type": "RectTransform", "fields": {"sizeDelta": [300, 60]}},
     {"type": "TextLabel", "fields": {"text": "IN VIEW", "fontSize": 36, "alignment": "MiddleCenter"}}]}]},
  {"name": "Sign Beside The Camera", "position": [-4, 1.8, -4], "scale": [0.01, 0.01, 0.01],
   "components": [{"type": "Canvas", "fields": {"renderMode": "WorldSpace"}}, {"type": "FaceCamera"}],
   "children": [{"name": "Sign Beside The Camera Text", "components": [
     {"type": "RectTransform", "fields": {"sizeDelta": [300, 60]}},
     {"type": "TextLabel", "fields": {"text": "THIRD COUNTER", "fontSize": 36, "alignment": "MiddleCenter"}}]}]}
]})";

TEST_F(DesktopHostTest, ALabelInViewIsDrawnAndOneBesideTheCameraIsLeftOut) {
    REQUIRE_XVFB();
    ASSERT_EQ(RunHost(WithScene(kScene), 1), 0) << output;
    EXPECT_NE(output.find("0 images, 1 texts"), std::string::npos) << output;
    PngImage image;
    ASSERT_EQ(DesktopTest::ReadPng(dir / "shot.png", image), "");
    // The text in the middle of the view: white glyphs over the floor, none far from it.
    const PixelBox text = FindPixels(image, 0, 0, image.width, image.height,
                                     [](Rgb c) { return c.r > 240 && c.g > 240 && c.b > 240; });
    ASSERT_GT(text.count, 50) << "the label in view is not drawn";
    EXPECT_NEAR(text.cx, image.width / 2.0, 20);
    EXPECT_NEAR(text.cy, image.height / 2.0, 40);
    EXPECT_LT(text.x1 - text.x0, image.width / 2) << "the text's size: a few letters 34 pixels high";
}

} // namespace
