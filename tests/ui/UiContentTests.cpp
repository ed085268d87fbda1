/*
 * Loads a small HUD from JSON and checks that the declared fields reach the live components, then
 * clicks a button in it. The text is parsed into a ContentDocument, and ContentLoader builds the
 * objects into a new scene. The test then finds them by name, not by their ids. Two values are out
 * of range on purpose, to show that loading applies the components' limits.
 */
#include "UiFixture.h"

#include "engine/content/ContentLoader.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiDriver.h"

namespace UiTesting {
namespace {

using UiContentTest = UiTest;

TEST_F(UiContentTest, APanelDeclaredInAContentFileLoadsAndWorks) {
    // Inside "fields", "type" is the Image's own field, apart from the "type" that names the
    // component. "settings#Image" refers to a component by object id and component type.
    const ContentDocument scene = ContentDocument::Parse(R"({"objects": [
        {"id": "hud", "name": "HUD", "components": [{"type": "Canvas", "fields": {"sortingOrder": 2}}],
         "children": [
            {"id": "bar", "name": "Level Bar", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                                     "sizeDelta": [-40, 30], "anchoredPosition": [0, -20]}},
                {"type": "Image", "fields": {"sprite": "ui/level-bar", "type": "Filled",
                                             "fillMethod": "Horizontal", "fillAmount": 1.5}}]},
            {"id": "level", "name": "Level Text", "components": [
                {"type": "TextLabel", "fields": {"text": "7", "alignment": "MiddleCenter", "raycastTarget": false}}]},
            {"id": "settings", "name": "Settings Button", "components": [
                {"type": "RectTransform", "fields": {"sizeDelta": [80, 80]}},
                {"type": "Image"},
                {"type": "Button", "fields": {"targetGraphic": "settings#Image"}}]},
            {"id": "music", "name": "Music", "components": [
                {"type": "Slider", "fields": {"maxValue": 10, "wholeNumbers": true, "value": 12.5}}]}
         ]}
    ]})");
    ContentLoader::LoadScene(scene.Root(), "scenes/UiTest", Runtime::Get().CreateScene("UiTest", 0));

    auto* bar = GameObject::Find("Level Bar")->GetComponent<Image>();
    EXPECT_EQ(bar->type, ImageType::Filled);
    EXPECT_EQ(bar->fillMethod, FillMethod::Horizontal);
    // The file asks for 1.5; the fill amount stops at 1.
    EXPECT_EQ(bar->fillAmount(), 1.0f);
    // The bar is stretched along the top of the 800 x 600 screen: width 800 - 40 = 760, top edge
    // at 600 - 20 = 580, and height 30, so it starts at (20, 550).
    Rect r = bar->rectTransform()->GetWorldRect();
    EXPECT_EQ(r, (Rect{20, 550, 760, 30}));
    EXPECT_EQ(GameObject::Find("Level Text")->GetComponent<TextLabel>()->alignment, TextAnchor::MiddleCenter);
    // 12.5 is above the maximum of 10 set in the same fields, so the slider ends at 10.
    EXPECT_EQ(GameObject::Find("Music")->GetComponent<Slider>()->value(), 10.0f);

    Button* settings = GameObject::Find("Settings Button")->GetComponent<Button>();
    // The reference in the file has been resolved to the live Image on the button's own object.
    EXPECT_EQ(settings->targetGraphic.Get(), settings->GetComponent<Image>());
    int clicks = 0;
    settings->onClick.Subscribe([&] { ++clicks; });
    EXPECT_TRUE(UiDriver::Click("Settings Button"));
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace UiTesting
