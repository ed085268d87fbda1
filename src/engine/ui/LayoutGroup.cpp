/*
 * Arranges a widget's children in a row, a column or a grid. LateUpdate compares the group and its
 * children with the record of the last arrangement; on a difference LayoutNow gathers the shown
 * children, hands them with the padded area to the subclass's Arrange, and records the result.
 * Arrange works in coordinates that start at the padded top-left corner and grow downwards, and
 * Place turns them into anchors, size and anchored position.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {
namespace {

// Children that take part: shown, not on their way out, and widgets.
RectTransform* Placeable(const Transform* child, bool& shown) {
    const GameObject* go = child->gameObject();
    // Reported apart from the returned rectangle: a hidden child still gets an entry in the
    // record, so showing it later counts as a change.
    shown = go->activeSelf() && !go->IsPendingDestroy() && !go->IsDestroyed();
    return go->GetComponent<RectTransform>();
}

Vector2 SizeOf(const RectTransform& rt) {
    const Rect r = rt.rect();
    return {r.width, r.height};
}

float& On(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float On(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

} // namespace

bool LayoutGroup::Changed() const {
    const RectTransform* own = GetComponent<RectTransform>();
    if (!own) return false;
    if (dirty_ || SizeOf(*own) != seenSize_) return true;
    size_t i = 0;
    for (const Transform* child : transform()->children()) {
        bool shown = false;
        const RectTransform* rt = Placeable(child, shown);
        if (!rt) continue;
        if (i >= seen_.size()) return true;
        // Compared place by place, so a new sibling order shows up as a different id. A hidden
        // child's size is ignored, as it takes no room.
        const Seen& s = seen_[i++];
        if (s.child != child->GetInstanceID() || s.shown != shown || (shown && s.size != rt->sizeDelta()))
            return true;
    }
    return i != seen_.size();
}

void LayoutGroup::LateUpdate() {
    if (Changed()) LayoutNow();
}

void LayoutGroup::LayoutNow() {
    RectTransform* own = GetComponent<RectTransform>();
    if (!own) return;
    placed_.clear();
    for (const Transform* child : transform()->children()) {
        bool shown = false;
        if (RectTransform* rt = Placeable(child, shown); rt && shown) placed_.push_back(rt);
    }
    const Vector2 size = SizeOf(*own);
    // The area turns negative when the padding exceeds the size; the arrangements clamp the sizes
    // and counts they derive from it.
    Arrange({size.x - padding.left - padding.right, size.y - padding.top - padding.bottom}, placed_);

    // What was placed, for the next frame's check (sizes as the arrangement left them).
    seen_.clear();
    for (const Transform* child : transform()->children()) {
        bool shown = false;
        if (const RectTransform* rt = Placeable(child, shown))
            seen_.push_back({child->GetInstanceID(), shown, rt->sizeDelta()});
    }
    seenSize_ = size;
    dirty_ = false;
}

Vector2 LayoutGroup::Alignment() const {
    // The values count row by row, three to a row: 5 gives 5 % 3 = 2 and 5 / 3 = 1, so (1, 0.5),
    // right and middle.
    const int i = static_cast<int>(childAlignment);
    return {0.5f * static_cast<float>(i % 3), 0.5f * static_cast<float>(i / 3)};
}

void LayoutGroup::Place(RectTransform& child, Vector2 at, Vector2 size) const {
    const Vector2 topLeft{0, 1};
    // Equal anchors make sizeDelta the child's whole size. Each setter runs only on a difference,
    // since a write marks the transform changed.
    if (child.anchorMin() != topLeft) child.SetAnchorMin(topLeft);
    if (child.anchorMax() != topLeft) child.SetAnchorMax(topLeft);
    if (child.sizeDelta() != size) child.SetSizeDelta(size);
    const Vector2 pivot = child.pivot();
    // The anchored position is that of the pivot, and its y grows upwards, hence the minus sign.
    // With top padding 10, at.y 20, height 40 and pivot 0.5, y is -(10 + 20 + 20) = -50.
    const Vector2 position{padding.left + at.x + size.x * pivot.x,
                           -(padding.top + at.y + size.y * (1 - pivot.y))};
    if (child.anchoredPosition() != position) child.SetAnchoredPosition(position);
}

void HorizontalOrVerticalLayoutGroup::Arrange(Vector2 area, const std::vector<RectTransform*>& children) {
    if (children.empty()) return;
    const int along = vertical_ ? 1 : 0, across = 1 - along;
    const bool controlAlong = vertical_ ? childControlHeight : childControlWidth;
    const bool controlAcross = vertical_ ? childControlWidth : childControlHeight;
    const float gaps = spacing * static_cast<float>(children.size() - 1);
    // An area of 320 with three children and spacing 10 leaves (320 - 20) / 3 = 100 each; with no
    // room left the share is 0 rather than negative.
    const float share = std::max(0.0f, (On(area, along) - gaps) / static_cast<float>(children.size()));
    auto sizeOf = [&](const RectTransform& child) {
        // Starts from the present rectangle, so a stretched child keeps its size on an
        // uncontrolled axis when Place brings its anchors together.
        Vector2 size = SizeOf(child);
        if (controlAlong) On(size, along) = share;
        if (controlAcross) On(size, across) = std::max(0.0f, On(area, across));
        return size;
    };
    float total = gaps;
    for (const RectTransform* child : children)
        total += On(sizeOf(*child), along);
    const Vector2 alignment = Alignment();
    // Three children 50 wide with spacing 10 total 170; in an area of 320, centred alignment
    // starts at 75. When the children overflow, the spare room is negative and a centred row
    // sticks out equally at both ends.
    float next = (On(area, along) - total) * On(alignment, along);
    for (RectTransform* child : children) {
        const Vector2 size = sizeOf(*child);
        Vector2 at;
        On(at, along) = next;
        On(at, across) = (On(area, across) - On(size, across)) * On(alignment, across);
        Place(*child, at, size);
        next += On(size, along) + spacing;
    }
}

void GridLayoutGroup::Arrange(Vector2 area, const std::vector<RectTransform*>& children) {
    const int count = static_cast<int>(children.size());
    if (count == 0) return;
    // Fields set in code do not pass the content check below, so a count under 1 is caught here.
    const int fixed = std::max(1, constraintCount);
    auto fits = [](float room, float cell, float gap) {
        const float step = cell + gap;
        // Cells of no extent: the whole line fits.
        if (step <= 0) return std::numeric_limits<int>::max();
        // A line of n cells has n - 1 gaps, so one gap is added to the room: (320 + 10) / 110
        // gives 3. The 0.001 keeps rounding from losing a cell that just fits.
        return std::max(1, static_cast<int>(std::floor((room + gap + 0.001f) / step)));
    };
    int columns = 1, rows = 1;
    switch (constraint) {
    case Constraint::FixedColumnCount:
        columns = fixed;
        rows = (count + columns - 1) / columns;
        break;
    case Constraint::FixedRowCount:
        rows = fixed;
        columns = (count + rows - 1) / rows;
        break;
    case Constraint::Flexible:
        // Just the count along the start axis is used below; the other direction grows with the
        // number of children.
        columns = fits(area.x, cellSize.x, spacing.x);
        rows = fits(area.y, cellSize.y, spacing.y);
        break;
    }
    // The lines the children fill, and how many cells the grid actually spans each way.
    const bool byRows = startAxis == Axis::Horizontal;
    const int perLine = std::max(1, byRows ? columns : rows);
    // Rounded up without adding perLine - 1 to the count, which would overflow when perLine is the
    // largest int.
    const int lines = count / perLine + (count % perLine != 0 ? 1 : 0);
    // A single short line counts by its children: two cells on a line with room for five are
    // aligned as two.
    const int usedColumns = byRows ? std::min(perLine, count) : lines;
    const int usedRows = byRows ? lines : std::min(perLine, count);
    const Vector2 used{static_cast<float>(usedColumns) * cellSize.x +
                           static_cast<float>(std::max(0, usedColumns - 1)) * spacing.x,
                       static_cast<float>(usedRows) * cellSize.y +
                           static_cast<float>(std::max(0, usedRows - 1)) * spacing.y};
    const Vector2 alignment = Alignment();
    const Vector2 start{(area.x - used.x) * alignment.x, (area.y - used.y) * alignment.y};
    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < count; ++i) {
        int column = byRows ? i % perLine : i / perLine;
        int row = byRows ? i / perLine : i % perLine;
        // Mirrored inside the used span: of 3 columns, 0 becomes 2. The cell is still measured
        // from the top left.
        if (fromRight) column = usedColumns - 1 - column;
        if (fromBottom) row = usedRows - 1 - row;
        const Vector2 at{start.x + static_cast<float>(column) * (cellSize.x + spacing.x),
                         start.y + static_cast<float>(row) * (cellSize.y + spacing.y)};
        Place(*children[static_cast<size_t>(i)], at, cellSize);
    }
}

void RegisterLayoutGroups() {
    // Shared fields are registered on the abstract bases and reached through Inherits. The
    // direction is left out, as the constructors fix it.
    TypeRegistry::Abstract<LayoutGroup>("LayoutGroup")
        .Field("padding", &LayoutGroup::padding)
        .Field("childAlignment", &LayoutGroup::childAlignment);
    TypeRegistry::Abstract<HorizontalOrVerticalLayoutGroup>("HorizontalOrVerticalLayoutGroup")
        .Inherits<LayoutGroup>()
        .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
    TypeRegistry::Component<HorizontalLayoutGroup>("HorizontalLayoutGroup")
        .Inherits<HorizontalOrVerticalLayoutGroup>();
    TypeRegistry::Component<VerticalLayoutGroup>("VerticalLayoutGroup")
        .Inherits<HorizontalOrVerticalLayoutGroup>();
    TypeRegistry::Component<GridLayoutGroup>("GridLayoutGroup")
        .Inherits<LayoutGroup>()
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("startCorner", &GridLayoutGroup::startCorner)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount)
        .Check([](const GridLayoutGroup& grid, const ValueCheck& values) {
            values.NotNegative("cellSize", std::min(grid.cellSize.x, grid.cellSize.y));
            if (grid.constraint != GridLayoutGroup::Constraint::Flexible && grid.constraintCount < 1)
                values.Fail("constraintCount", "a fixed column or row count must be at least 1");
        });
}

} // namespace Engine
