/*
 * Builds one draw list from two small canvases and checks which graphics it holds, in what order,
 * and with what colour, clip and corners.
 */
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiDrawList.h"

namespace UiTesting {
namespace {

using DrawListTest = UiTest;

TEST_F(DrawListTest, ListsVisibleGraphicsBottomFirstWithTheirDrawnColour) {
    // The front canvas is created first, so creation order alone would give the wrong list.
    Canvas* front = MakeCanvas("Front", 1);
    Canvas* back = MakeCanvas("Back", 0);
    RectTransform* panel = MakeWidget("Panel", front, {}, {200, 200});
    panel->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    panel->gameObject()->AddComponent<RectMask2D>();
    Button* locked = MakeButton("Locked", panel, {}, {100, 100});
    locked->interactable = false;
    MakeWidget("Hidden", panel, {}, {10, 10})->gameObject()->SetActive(false);
    MakeWidget("Backdrop", back, {}, {800, 600});

    std::vector<UiDrawItem> items;
    UiDrawList::Build(items);
    std::vector<std::string> names;
    for (const UiDrawItem& i : items)
        names.push_back(i.graphic->gameObject()->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Backdrop", "Panel", "Locked"}));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_FLOAT_EQ(items[1].color.a, 0.5f);
    const Color disabled = locked->disabledColor;
    EXPECT_FLOAT_EQ(items[2].color.r, disabled.r);
    // The group's fade multiplies the button's own disabled alpha.
    EXPECT_FLOAT_EQ(items[2].color.a, 0.5f * disabled.a);
    EXPECT_TRUE(items[2].clipped);
    // The screen is 800 x 600, so the centred panel starts at (400 - 100, 300 - 100) and the
    // button at (350, 250).
    EXPECT_EQ(items[2].clip, (Rect{300, 200, 200, 200}));
    EXPECT_EQ(items[2].corners[0], (Vector3{350, 250, 0}));
    EXPECT_EQ(items[2].corners[2], (Vector3{450, 350, 0}));
}

} // namespace
} // namespace UiTesting
