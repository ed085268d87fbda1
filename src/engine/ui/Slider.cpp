/*
 * Turns written values and pointer positions into a stored value and shows it through the anchors
 * of the fill and the handle. The setters all end in Set, which clamps, stores, moves the visuals
 * and only then raises the event. Pointer input becomes a fraction of the track first and joins
 * the same path through SetNormalizedValue.
 */
#include "engine/ui/Slider.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

namespace Engine {

// With a range of 0 to 10 and whole numbers, 12 gives 10 and 3.6 gives 4. NaN is replaced first
// because it fails every ordered comparison.
float Slider::ClampValue(float v) const {
    if (std::isnan(v)) v = minValue_;
    v = Mathf::Clamp(v, minValue_, maxValue_);
    return wholeNumbers_ ? std::round(v) : v;
}

float Slider::value() const {
    // Clamped on reading too, since registration can fill value_ without passing through Set.
    return ClampValue(value_);
}

float Slider::normalizedValue() const {
    // A range of no width would leave InverseLerp nothing to divide by.
    if (Mathf::Approximately(minValue_, maxValue_)) return 0.0f;
    return Mathf::InverseLerp(minValue_, maxValue_, value());
}

void Slider::Set(float v, bool notify) {
    const float clamped = ClampValue(v);
    const bool changed = clamped != value_;
    value_ = clamped;
    // Runs even for an unchanged value: 5 in 0 to 10 sits at 0.5, but at 0.25 once the maximum is
    // 20.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Raise(clamped);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}
void Slider::SetNormalizedValue(float n) {
    SetValue(Mathf::Lerp(minValue_, maxValue_, n));
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    // Narrowing is not undone by widening: 8 cut to 5 by a new maximum stays 5 afterwards.
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
}

void Slider::OnEnable() {
    Set(value_, false);
}

bool Slider::Reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

int Slider::AxisIndex() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool horizontal = AxisIndex() == 0;
    if (RectTransform* fill = fillRect.Get()) {
        // Anchors start as the full parent, so the cross axis stays stretched. At n = 0.3 the fill
        // spans 0 to 0.3, or 0.7 to 1 when reversed.
        Vector2 lo{0, 0}, hi{1, 1};
        float& start = horizontal ? lo.x : lo.y;
        float& end = horizontal ? hi.x : hi.y;
        if (Reversed())
            start = 1 - n;
        else
            end = n;
        fill->SetAnchorMin(lo);
        fill->SetAnchorMax(hi);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        const float at = Reversed() ? 1 - n : n;
        (horizontal ? lo.x : lo.y) = at;
        (horizontal ? hi.x : hi.y) = at;
        handle->SetAnchorMin(lo);
        handle->SetAnchorMax(hi);
    }
}

// The pointer's place along the area the handle (or else the fill) moves in, or the slider's own rectangle.
void Slider::SetFromPointer(const PointerEventData& eventData) {
    const RectTransform* area = rectTransform();
    // Anchors are fractions of the parent's rectangle, so measuring the pointer there makes the
    // handle land under it.
    if (const RectTransform* h = handleRect.Get(); h && h->parentRect())
        area = h->parentRect();
    else if (const RectTransform* f = fillRect.Get(); f && f->parentRect())
        area = f->parentRect();
    if (!area) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, eventData.position,
                                                                  eventData.pressEventCamera, local))
        return;
    const Rect r = area->rect();
    const bool horizontal = AxisIndex() == 0;
    const float length = horizontal ? r.width : r.height;
    if (length <= 0) return;
    // With r.x = -100 and width 200, a local x of 50 gives 0.75, or 0.25 reversed. Dragging past
    // an end holds that end.
    float n = Mathf::Clamp01(((horizontal ? local.x - r.x : local.y - r.y)) / length);
    SetNormalizedValue(Reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (Accepts(eventData)) SetFromPointer(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (Accepts(eventData)) SetFromPointer(eventData);
}

} // namespace Engine
