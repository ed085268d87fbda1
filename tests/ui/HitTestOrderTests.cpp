// The hit test on an overlay canvas looks only at the graphics whose kept bounds hold the point; what it
// finds must still be what a walk down the tree, front to back, would find: the order of siblings and of
// parents and children, masks, graphics that come and go, widgets that move, and trees of any depth.
#include "UiFixture.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/TextLabel.h"
#include "engine/visuals/Screen.h"

#include <string>

namespace UiTesting {
namespace {

class HitTestOrderTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
    }
    static std::string HitAt(Vector2 point) {
        const EventSystem::RaycastResult hit = EventSystem::Raycast(point);
        return hit ? hit.gameObject->name : "nothing";
    }
    Canvas* canvas = nullptr;
};

TEST_F(HitTestOrderTest, TheFrontmostGraphicWinsWhateverItsDepth) {
    RectTransform* earlier = MakeWidget("Earlier", canvas, {-50, 0}, {300, 300});
    RectTransform* deep =
        MakeWidget("Deep", MakeWidget("Middle", earlier, {0, 0}, {10, 10}), {50, 0}, {200, 200});
    MakeWidget("Later", canvas, {100, 0}, {100, 100});
    Frame();
    EXPECT_EQ(HitAt({500, 300}), "Later")
        << "a later sibling's subtree is over an earlier one's, however deep";
    EXPECT_EQ(HitAt({400, 300}), "Deep") << "a child is over its parents";
    EXPECT_EQ(HitAt({260, 300}), "Earlier");
    EXPECT_EQ(HitAt({100, 100}), "nothing");

    deep->transform()->SetAsLastSibling(); // the order of siblings: nothing else changed
    earlier->transform()->SetAsLastSibling();
    EXPECT_EQ(HitAt({500, 300}), "Deep");
}

TEST_F(HitTestOrderTest, GraphicsThatComeAndGoAndWidgetsThatMoveAreSeenAtOnce) {
    RectTransform* back = MakeWidget("Back", canvas, {}, {400, 400});
    RectTransform* a = MakeWidget("A", canvas, {}, {100, 100});
    RectTransform* b = MakeWidget("B", canvas, {}, {100, 100});
    Frame();
    EXPECT_EQ(HitAt({400, 300}), "B");
    for (int round = 0; round < 2; ++round) { // the last and an earlier graphic leave and come back
        b->gameObject()->SetActive(false);
        EXPECT_EQ(HitAt({400, 300}), "A");
        a->GetComponent<Image>()->SetEnabled(false);
        EXPECT_EQ(HitAt({400, 300}), "Back");
        b->gameObject()->SetActive(true);
        a->GetComponent<Image>()->SetEnabled(true);
        EXPECT_EQ(HitAt({400, 300}), "B");
    }
    b->SetAnchoredPosition({150, 0});
    EXPECT_EQ(HitAt({400, 300}), "A");
    EXPECT_EQ(HitAt({550, 300}), "B");
    back->transform()->SetPosition({-1000, 0, 0}); // a parent's move carries its children
    a->transform()->SetParent(back->transform(), false);
    EXPECT_EQ(HitAt({400, 300}), "nothing");
    Screen::SetResolution(1000, 600); // the canvas follows the screen: B moves with its centre
    EXPECT_EQ(HitAt({650, 300}), "B");
}

TEST_F(HitTestOrderTest, MasksNestedCanvasesAndAnObjectsSecondGraphicAreRespected) {
    MakeWidget("Back", canvas, {}, {600, 400});
    RectTransform* window = MakeWidget("Window", canvas, {}, {200, 200});
    window->gameObject()->AddComponent<RectMask2D>();
    MakeWidget("Content", window, {0, 0}, {400, 100});
    Frame();
    EXPECT_EQ(HitAt({400, 300}), "Content");
    EXPECT_EQ(HitAt({570, 300}), "Back") << "outside the mask the content is not there";

    RectTransform* sub = MakeWidget("Sub", canvas, {}, {50, 50});
    auto* nested = sub->gameObject()->AddComponent<Canvas>();
    EXPECT_EQ(HitAt({400, 300}), "Sub");
    nested->SetEnabled(false);
    EXPECT_EQ(HitAt({400, 300}), "Content");

    // Only an object's first graphic is hit: a label added after a non-target image changes nothing.
    sub->gameObject()->SetActive(false);
    RectTransform* both = MakeWidget("Both", canvas, {}, {50, 50});
    both->GetComponent<Image>()->raycastTarget = false;
    both->gameObject()->AddComponent<TextLabel>();
    EXPECT_EQ(HitAt({400, 300}), "Content");
}

TEST_F(HitTestOrderTest, ATreeDeeperThanTheBoundsCheckFollowsIsStillHit) {
    Component* parent = canvas;
    for (int i = 0; i < 80; ++i)
        parent = MakeWidget("Level " + std::to_string(i), parent, {0, 0}, {100, 100});
    Frame();
    EXPECT_EQ(HitAt({400, 300}), "Level 79");
}

} // namespace
} // namespace UiTesting
