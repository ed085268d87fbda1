/*
 * Scrolls a content rectangle behind a viewport by comparing both as axis-aligned extents in the
 * viewport's space. Reading the position, setting it and clamping a drag each start from a fresh
 * measurement, so no scroll offset is stored; the content's transform holds it. A drag keeps its
 * starting pointer and content positions, and listeners hear of a change after the content has
 * moved.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float At(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
} // namespace

ScrollRect::ScrollRect() {
    SetReceivesUpdates(false);
}

const RectTransform* ScrollRect::ViewRect() const {
    if (const RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

// The content's world corners are brought into the viewport's space and bounded there, so content
// rotated against the viewport is measured by its enclosing box.
bool ScrollRect::Measure(Extent& view, Extent& contentExtent) const {
    const RectTransform* viewRect = ViewRect();
    const RectTransform* contentRect = content.Get();
    if (!viewRect || !contentRect) return false;
    const Rect v = viewRect->rect();
    view = {{v.xMin(), v.yMin()}, {v.xMax(), v.yMax()}};

    Vector3 corners[4];
    contentRect->GetWorldCorners(corners);
    const Transform* viewTransform = viewRect->transform();
    Vector2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (const Vector3& c : corners) {
        Vector3 p = viewTransform->InverseTransformPoint(c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Content smaller than the view counts as view-sized, placed by its pivot.
    const Vector2 pivot = contentRect->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float viewSize = At(view.max, axis) - At(view.min, axis);
        const float size = At(hi, axis) - At(lo, axis);
        const float excess = viewSize - size;
        if (excess <= 0) continue;
        // Pads the extent to view size while keeping the pivot's side in place. With a view 100
        // long and content from 0 to 40, excess is 60: pivot 0 gives centre 50 and extent 0 to
        // 100, pivot 1 gives centre -10 and extent -60 to 40.
        const float centre = (At(hi, axis) + At(lo, axis)) * 0.5f - excess * (At(pivot, axis) - 0.5f);
        At(lo, axis) = centre - viewSize * 0.5f;
        At(hi, axis) = centre + viewSize * 0.5f;
    }
    contentExtent = {lo, hi};
    return true;
}

float ScrollRect::GetNormalized(int axis) const {
    Extent view, c;
    if (!Measure(view, c)) return 0.0f;
    const float hidden = (At(c.max, axis) - At(c.min, axis)) - (At(view.max, axis) - At(view.min, axis));
    // With nothing hidden there is no ratio to take, and dividing by zero is avoided; the answer
    // only tells which side the content is off to.
    if (hidden <= 0) return At(view.min, axis) > At(c.min, axis) ? 1.0f : 0.0f;
    return (At(view.min, axis) - At(c.min, axis)) / hidden;
}

bool ScrollRect::SetNormalized(int axis, float value) {
    Extent view, c;
    if (!Measure(view, c)) return false;
    value = std::isnan(value) ? 0.0f : Mathf::Clamp01(value);
    const float hidden = (At(c.max, axis) - At(c.min, axis)) - (At(view.max, axis) - At(view.min, axis));
    // With a view from 0 to 100 and content 300 long, 200 is hidden; value 0.25 puts the content's
    // lower edge at -50, which GetNormalized reads back as 50 / 200.
    const float wantedMin = At(view.min, axis) - value * hidden;
    Vector2 delta;
    At(delta, axis) = wantedMin - At(c.min, axis);
    if (std::fabs(At(delta, axis)) <= 0.01f) return false;
    MoveContent(delta);
    return true;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    bool moved = SetNormalized(0, position.x);
    // The call stands left of the || so that the second axis is set even when the first has moved;
    // one event then covers both.
    moved = SetNormalized(1, position.y) || moved;
    if (moved) onValueChanged.Raise(normalizedPosition());
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    if (SetNormalized(0, value)) onValueChanged.Raise(normalizedPosition());
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    if (SetNormalized(1, value)) onValueChanged.Raise(normalizedPosition());
}

void ScrollRect::MoveContent(Vector2 viewDelta) {
    RectTransform* contentRect = content.Get();
    const RectTransform* viewRect = ViewRect();
    if (!contentRect || !viewRect) return;
    const Transform* vt = viewRect->transform();
    // Subtracting the transformed origin removes the viewport's position and leaves its rotation
    // and scale.
    const Vector3 worldDelta = vt->TransformPoint({viewDelta.x, viewDelta.y, 0}) - vt->TransformPoint({});
    Transform* ct = contentRect->transform();
    ct->SetPosition(ct->position() + worldDelta);
}

void ScrollRect::KeepContentInView() {
    Extent view, c;
    if (!Measure(view, c)) return;
    Vector2 offset;
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !horizontal : !vertical) continue;
        const float minOffset = At(view.min, axis) - At(c.min, axis);
        const float maxOffset = At(view.max, axis) - At(c.max, axis);
        // Measured content is at least view-sized, so at most one edge can leave a gap. Content
        // from 20 to 320 in a view from 0 to 100 gives minOffset -20 and moves back by 20.
        if (minOffset < -0.001f)
            At(offset, axis) = minOffset;
        else if (maxOffset > 0.001f)
            At(offset, axis) = maxOffset;
    }
    if (offset != Vector2{}) MoveContent(offset);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    dragging_ = false;
    const RectTransform* viewRect = ViewRect();
    if (eventData.button != PointerEventData::InputButton::Left || !content || !viewRect) return;
    // From the press, so that the content follows the finger from where it went down.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
            viewRect, eventData.pressPosition, eventData.pressEventCamera, pointerStartLocal_))
        return;
    contentStartPosition_ = content->transform()->position();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    const RectTransform* viewRect = ViewRect();
    if (!dragging_ || !content || !viewRect) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect, eventData.position,
                                                                  eventData.pressEventCamera, local))
        return;
    Vector2 delta = local - pointerStartLocal_;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    const Vector2 before = normalizedPosition();
    // Each event restarts from the content's starting position and applies the whole pointer
    // travel, so clamping in earlier events leaves no accumulated error.
    content->transform()->SetPosition(contentStartPosition_);
    MoveContent(delta);
    KeepContentInView();
    if (normalizedPosition() != before) onValueChanged.Raise(normalizedPosition());
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

} // namespace Engine
