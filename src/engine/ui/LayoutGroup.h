#pragma once
// Layout groups: the widget's active children in a row, a column or a grid, with the padding, spacing, cell
// size and alignment the content file gives. Code that fills a panel just creates its cells under the group.
//
// A group arranges when something it depends on has changed: its own size, which children it has and which
// of them are shown, or a child's size. It checks that once a frame after the updates (LateUpdate, before
// drawing and before the next frame's hit test) against what it placed last, and writes the children only
// then, through RectTransform's setters, so their kept rectangles stay right. The check allocates nothing.
// SetDirty() asks for a new arrangement after a field was changed in code; LayoutNow() arranges at once.
//
// Each placed child is anchored at the group's top-left corner (anchors (0, 1)), keeps its pivot and gets
// its size on the axes the group controls. Inactive children, and children being destroyed, are skipped.
#include "engine/content/FieldCodec.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/ui/TextLabel.h"

#include <vector>

namespace Engine {

class RectTransform;

// Space kept free inside a group's edges, in the widget's units.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    constexpr bool operator==(const RectOffset&) const = default;
};

// Content files write a padding as [left, right, top, bottom].
template <> struct FieldCodec<RectOffset> {
    static const char* Kind() { return "padding"; }
    static void Read(const ContentValue& j, RectOffset& out, const LoadContext& ctx) {
        float f[4];
        ReadFloats(j, f, 4, ctx, "[left, right, top, bottom]");
        out = {f[0], f[1], f[2], f[3]};
    }
    static void Copy(const RectOffset& s, RectOffset& d, const CloneContext&) { d = s; }
};

class LayoutGroup : public Component {
public:
    // Editor-set.
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void SetDirty() { dirty_ = true; }
    void LayoutNow();

    void OnEnable() override { dirty_ = true; }
    void LateUpdate() override;

protected:
    LayoutGroup() = default;
    // Places `children` inside `area` (the group's size less the padding).
    virtual void Arrange(Vector2 area, const std::vector<RectTransform*>& children) = 0;
    // Puts the child's top-left corner at `at`, measured from the padded top-left corner with y growing
    // downwards, and gives it `size`.
    void Place(RectTransform& child, Vector2 at, Vector2 size) const;
    // Where the alignment puts spare room: 0 (left, top), 0.5 or 1 (right, bottom) on each axis.
    Vector2 Alignment() const;

private:
    struct Seen {
        int child; // instance id
        bool shown;
        Vector2 size;
    };
    bool Changed() const;

    std::vector<RectTransform*> placed_; // reused by every arrangement
    std::vector<Seen> seen_;
    Vector2 seenSize_{-1, -1};
    bool dirty_ = true;
};

// Children one after another, left to right or top to bottom, `spacing` apart. On a controlled axis the
// group sets the children's size: along the row they share the room equally, across it they fill it.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    // Editor-set.
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    void Arrange(Vector2 area, const std::vector<RectTransform*>& children) override;

private:
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Children in cells of `cellSize`, `spacing` apart, filled from `startCorner` along `startAxis`. Flexible
// fits as many cells on a line as the width (or height) holds; the fixed constraints set the number of
// columns or rows.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    // Editor-set.
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2; // at least 1

protected:
    void Arrange(Vector2 area, const std::vector<RectTransform*>& children) override;
};

// The content-file fields of the groups; called by the interface's type registration.
void RegisterLayoutGroups();

template <> struct EnumNames<GridLayoutGroup::Corner> {
    static constexpr std::pair<GridLayoutGroup::Corner, std::string_view> names[] = {
        {GridLayoutGroup::Corner::UpperLeft, "UpperLeft"},
        {GridLayoutGroup::Corner::UpperRight, "UpperRight"},
        {GridLayoutGroup::Corner::LowerLeft, "LowerLeft"},
        {GridLayoutGroup::Corner::LowerRight, "LowerRight"}};
    static constexpr bool defined = true;
};
template <> struct EnumNames<GridLayoutGroup::Axis> {
    static constexpr std::pair<GridLayoutGroup::Axis, std::string_view> names[] = {
        {GridLayoutGroup::Axis::Horizontal, "Horizontal"}, {GridLayoutGroup::Axis::Vertical, "Vertical"}};
    static constexpr bool defined = true;
};
template <> struct EnumNames<GridLayoutGroup::Constraint> {
    static constexpr std::pair<GridLayoutGroup::Constraint, std::string_view> names[] = {
        {GridLayoutGroup::Constraint::Flexible, "Flexible"},
        {GridLayoutGroup::Constraint::FixedColumnCount, "FixedColumnCount"},
        {GridLayoutGroup::Constraint::FixedRowCount, "FixedRowCount"}};
    static constexpr bool defined = true;
};

} // namespace Engine
