/*
 * Checks how a panel's anchors follow from the screen size and the safe area, which have to be set
 * before the first frame because the component applies them once.
 */
#include "UI/UISafeArea.h"

#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/visuals/Screen.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;

class UISafeAreaTest : public TestSupport::EngineFixture {
protected:
    RectTransform* Panel() {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* go = GameObject::Create("Safe Panel", canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        // Differs from the centred pivot expected later, so that check proves the component
        // changed it.
        rt->SetPivot({0, 1});
        rt->SetSizeDelta({0, 0});
        go->AddComponent<UISafeArea>();
        return rt;
    }
};

TEST_F(UISafeAreaTest, AnchorsThePanelToTheSafeAreaOnceBeforeItsFirstFrame) {
    Screen::SetResolution(1000, 2000);
    Screen::SetSafeArea({0, 100, 1000, 1800}); // a notch above, a home bar below
    RectTransform* panel = Panel();
    Frame();
    // The anchors are fractions of the screen height: 100 / 2000 = 0.05 and (100 + 1800) / 2000 =
    // 0.95.
    EXPECT_EQ(panel->anchorMin(), (Vector2{0, 0.05f}));
    EXPECT_EQ(panel->anchorMax(), (Vector2{1, 0.95f}));
    EXPECT_EQ(panel->pivot(), (Vector2{0.5f, 0.5f}));
    const Rect r = panel->GetWorldRect();
    EXPECT_NEAR(r.yMin(), 100, 1e-3f);
    EXPECT_NEAR(r.yMax(), 1900, 1e-3f);

    // A later change of the safe area is not followed.
    Screen::SetSafeArea({50, 0, 900, 2000});
    Frame();
    EXPECT_EQ(panel->anchorMin(), (Vector2{0, 0.05f}));
}

TEST_F(UISafeAreaTest, AFullScreenSafeAreaFillsTheScreen) {
    // No safe area is set here, so the panel gets the one that comes with the resolution, expected
    // to be the whole screen.
    Screen::SetResolution(540, 960);
    RectTransform* panel = Panel();
    Frame();
    EXPECT_EQ(panel->anchorMin(), (Vector2{0, 0}));
    EXPECT_EQ(panel->anchorMax(), (Vector2{1, 1}));
}

} // namespace
