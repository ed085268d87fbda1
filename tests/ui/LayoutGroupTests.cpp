// Layout groups place their widget's shown children in a row, a column or a grid, and place them again when
// the children or the group's size change.
#include "UiFixture.h"

#include "engine/content/ContentLoader.h"
#include "engine/ui/LayoutGroup.h"

namespace UiTesting {
namespace {

// Rectangles are in screen pixels with y upwards, so x and y are the lower-left corner. The
// tolerance allows for rounding in the placement.
void ExpectRect(const Rect& r, Rect expected) {
    EXPECT_NEAR(r.x, expected.x, 1e-3f);
    EXPECT_NEAR(r.y, expected.y, 1e-3f);
    EXPECT_NEAR(r.width, expected.width, 1e-3f);
    EXPECT_NEAR(r.height, expected.height, 1e-3f);
}

class LayoutGroupTest : public UiTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, since the canvas is made in the world it prepares.
        UiTest::SetUp();
        canvas = MakeCanvas();
        // (200, 200) to (600, 400) on the screen: top-left corner at (200, 400).
        group = MakeWidget("Group", canvas, {0, 0}, {400, 200});
    }
    // Cells start in the middle of the group, on top of one another, so the expected places can
    // come only from the layout group.
    RectTransform* Cell(const std::string& name, Vector2 size) { return MakeWidget(name, group, {}, size); }

    Canvas* canvas = nullptr;
    RectTransform* group = nullptr;
};

// Upper left: the first cell starts at 200 + 20 = 220 and its top is at 400 - 5 = 395, so its y is
// 395 - 50 = 345; the second starts at 220 + 100 + 10 = 330. Middle center: the padding leaves 350
// across and the cells take 170, so half of the spare 180 moves the row to 310. Lower right: the
// row ends at 600 - 30 = 570 and stands on 200 + 15 = 215.
TEST_F(LayoutGroupTest, ARowPlacesItsCellsLeftToRightWithPaddingSpacingAndAlignment) {
    struct Case {
        const char* name;
        TextAnchor alignment;
        Rect first, second;
    } cases[] = {
        // Cells of 100 x 50 and 60 x 80, 10 apart, inside a padding of 20 left, 30 right, 5 top, 15 bottom.
        {"upper left", TextAnchor::UpperLeft, {220, 345, 100, 50}, {330, 315, 60, 80}},
        {"middle center", TextAnchor::MiddleCenter, {310, 280, 100, 50}, {420, 265, 60, 80}},
        {"lower right", TextAnchor::LowerRight, {400, 215, 100, 50}, {510, 215, 60, 80}},
    };
    RectTransform* a = Cell("A", {100, 50});
    RectTransform* b = Cell("B", {60, 80});
    auto* row = group->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->padding = {20, 30, 5, 15};
    row->spacing = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        row->childAlignment = c.alignment;
        // The alignment is a plain field, so SetDirty asks for a new arrangement, which the next
        // frame carries out.
        row->SetDirty();
        Frame();
        ExpectRect(a->GetScreenRect(), c.first);
        ExpectRect(b->GetScreenRect(), c.second);
    }
}

// The first cell hangs from 400 - 10 = 390, so its y is 340; the second lies 5 below that, at 340
// - 5 - 30 = 305. Each is centred on x 400 by its own width.
TEST_F(LayoutGroupTest, AColumnStacksItsCellsTopToBottomAndCanSizeThemToItsWidth) {
    RectTransform* a = Cell("A", {100, 50});
    RectTransform* b = Cell("B", {60, 30});
    auto* column = group->gameObject()->AddComponent<VerticalLayoutGroup>();
    column->padding = {10, 10, 10, 10};
    column->spacing = 5;
    column->childAlignment = TextAnchor::UpperCenter;
    Frame();
    ExpectRect(a->GetScreenRect(), {350, 340, 100, 50});
    ExpectRect(b->GetScreenRect(), {370, 305, 60, 30});

    column->childControlWidth = true; // the cells fill the width inside the padding
    column->SetDirty();
    Frame();
    ExpectRect(a->GetScreenRect(), {210, 340, 380, 50});
    ExpectRect(b->GetScreenRect(), {210, 305, 380, 30});

    column->childControlHeight = true; // and share the height: (180 - 5) / 2 each
    column->SetDirty();
    Frame();
    ExpectRect(a->GetScreenRect(), {210, 302.5f, 380, 87.5f});
    ExpectRect(b->GetScreenRect(), {210, 210, 380, 87.5f});
}

// The start corner decides which cell of the block is filled first, not where the block sits in
// the group. Two columns are 220 wide and stay at the group's left edge, so from the upper right
// the first cell is at 320 and the second at 200. Two rows are 110 high and stay at the top, so
// from the lower left the first cell is at 400 - 110 = 290.
TEST_F(LayoutGroupTest, AGridFillsItsCellsFromItsStartCornerAlongItsStartAxis) {
    struct Case {
        const char* name;
        GridLayoutGroup::Constraint constraint;
        GridLayoutGroup::Corner corner;
        GridLayoutGroup::Axis axis;
        // The screen's lower-left corners of the five cells.
        Vector2 at[5];
    } cases[] = {
        // 400 wide holds three cells of 100 with 20 between them (the fourth needs 460).
        {"flexible, by rows from the upper left",
         GridLayoutGroup::Constraint::Flexible,
         GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::Axis::Horizontal,
         {{200, 350}, {320, 350}, {440, 350}, {200, 290}, {320, 290}}},
        {"two columns, by rows from the upper right",
         GridLayoutGroup::Constraint::FixedColumnCount,
         GridLayoutGroup::Corner::UpperRight,
         GridLayoutGroup::Axis::Horizontal,
         {{320, 350}, {200, 350}, {320, 290}, {200, 290}, {320, 230}}},
        {"two rows, by columns from the lower left",
         GridLayoutGroup::Constraint::FixedRowCount,
         GridLayoutGroup::Corner::LowerLeft,
         GridLayoutGroup::Axis::Vertical,
         {{200, 290}, {200, 350}, {320, 290}, {320, 350}, {440, 290}}},
    };
    RectTransform* cells[5];
    // The cells' own 10 x 10 must give way to the grid's cellSize, which the check below expects.
    for (int i = 0; i < 5; ++i)
        cells[i] = Cell("Cell " + std::to_string(i), {10, 10});
    auto* grid = group->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {20, 10};
    // Shared by both fixed cases; the flexible one ignores it and fits three columns.
    grid->constraintCount = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->constraint = c.constraint;
        grid->startCorner = c.corner;
        grid->startAxis = c.axis;
        grid->SetDirty();
        Frame();
        for (int i = 0; i < 5; ++i)
            ExpectRect(cells[i]->GetScreenRect(), {c.at[i].x, c.at[i].y, 100, 50});
    }
}

// SetDirty is not called in this test: the group has to notice by itself that a child was shown,
// destroyed, added or resized.
TEST_F(LayoutGroupTest, ShownChildrenAreTheOnlyOnesPlacedAndAChangeOfThemPlacesThemAgain) {
    RectTransform* a = Cell("A", {100, 50});
    RectTransform* b = Cell("B", {100, 50});
    RectTransform* c = Cell("C", {100, 50});
    b->gameObject()->SetActive(false);
    auto* row = group->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 10;
    Frame();
    ExpectRect(a->GetScreenRect(), {200, 350, 100, 50});
    ExpectRect(c->GetScreenRect(), {310, 350, 100, 50}); // the hidden cell takes no room

    b->gameObject()->SetActive(true); // shown: it takes its place between the others
    Frame();
    ExpectRect(b->GetScreenRect(), {310, 350, 100, 50});
    ExpectRect(c->GetScreenRect(), {420, 350, 100, 50});

    Object::Destroy(a->gameObject()); // on its way out: the others close up in the same frame
    Frame();
    ExpectRect(b->GetScreenRect(), {200, 350, 100, 50});
    ExpectRect(c->GetScreenRect(), {310, 350, 100, 50});

    // It hangs from the group's top edge, so its y is 400 - 40 = 360, and it follows C at 310 +
    // 100 + 10 = 420.
    RectTransform* later = Cell("Later", {80, 40}); // a cell created after the first arrangement
    Frame();
    ExpectRect(later->GetScreenRect(), {420, 360, 80, 40});

    // B now ends at 200 + 150 = 350, which puts C at 360 after the spacing.
    b->SetSizeDelta({150, 50}); // a cell that grows pushes the next ones along
    Frame();
    ExpectRect(c->GetScreenRect(), {360, 350, 100, 50});
}

TEST_F(LayoutGroupTest, AGroupWritesItsChildrenOnlyWhenTheyOrItsOwnSizeChange) {
    RectTransform* a = MakeWidget("A", group, {-120, 60}, {100, 50}); // off the middle until placed
    group->gameObject()->AddComponent<HorizontalLayoutGroup>()->childAlignment = TextAnchor::MiddleCenter;
    Frame();
    ExpectRect(a->GetScreenRect(), {350, 275, 100, 50});
    // The transform's version stands for writes to it, so an equal number after three more frames
    // shows that the group left the cell alone.
    const auto version = a->transform()->version();
    Frames(3);
    EXPECT_EQ(a->transform()->version(), version) << "nothing changed, nothing written";

    // That corner goes from (200, 400) to (100, 450). A cell whose offset was not written again
    // would be carried 100 to the left and 50 up.
    group->SetSizeDelta({600, 300}); // the cell's anchor, the group's top-left corner, moved
    Frame();
    ExpectRect(a->GetScreenRect(), {350, 275, 100, 50}); // still in the middle of the larger group
}

// Padding is read as left, right, top, bottom: Second starts at 200 + 10 + 50 + 5 = 265, and its y
// is 400 - 20 - 50 = 330. The grid's fields differ from one another, so a value read into the
// wrong field would show.
TEST_F(LayoutGroupTest, TheGroupsAreReadFromContentFiles) {
    const ContentDocument scene = ContentDocument::Parse(R"({"objects": [
        {"name": "Row Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Row", "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [400, 200]}},
            {"type": "HorizontalLayoutGroup", "fields": {
                "padding": [10, 0, 20, 0], "spacing": 5, "childAlignment": "UpperLeft"}}],
         "children": [
            {"name": "First", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [50, 50]}}]},
            {"name": "Second", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [50, 50]}}]}]},
        {"name": "Grid", "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [400, 200]}},
            {"type": "GridLayoutGroup", "fields": {
                "cellSize": [40, 30], "spacing": [2, 2], "startCorner": "LowerRight", "startAxis": "Vertical",
                "constraint": "FixedRowCount", "constraintCount": 3}}]}]}]})");
    ContentLoader::LoadScene(scene.Root(), "scenes/Rows", Runtime::Get().CreateScene("Rows", 0));
    // Loading alone does not arrange the row; the cells are placed during this frame.
    Frame();
    ExpectRect(GameObject::Find("Second")->GetComponent<RectTransform>()->GetScreenRect(),
               {265, 330, 50, 50});
    auto* grid = GameObject::Find("Grid")->GetComponent<GridLayoutGroup>();
    // An assertion that stops the test here, because the lines below follow the pointer.
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->startCorner, GridLayoutGroup::Corner::LowerRight);
    EXPECT_EQ(grid->startAxis, GridLayoutGroup::Axis::Vertical);
    EXPECT_EQ(grid->constraint, GridLayoutGroup::Constraint::FixedRowCount);
    EXPECT_EQ(grid->constraintCount, 3);
    EXPECT_EQ(grid->cellSize, (Vector2{40, 30}));

    // A fixed column count of 0 leaves no column to fill, so the loader must refuse it. The text
    // itself is valid JSON and parses outside the check, so the error has to come from LoadScene.
    const ContentDocument bad = ContentDocument::Parse(R"({"objects": [{"name": "Bad Grid", "components": [
        {"type": "RectTransform"},
        {"type": "GridLayoutGroup", "fields": {"constraint": "FixedColumnCount", "constraintCount": 0}}]}]})");
    EXPECT_THROW(ContentLoader::LoadScene(bad.Root(), "scenes/Bad", Runtime::Get().CreateScene("Bad", 1)),
                 ContentError);
}

} // namespace
} // namespace UiTesting
