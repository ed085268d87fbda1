#pragma once
// Slider: a value between minValue and maxValue, shown by a fill and a handle and dragged by the pointer
// along its direction. The value always lies in the range (rounded when wholeNumbers), whatever is written.
#include "engine/content/EnumNames.h"
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <> struct EnumNames<SliderDirection> {
    static constexpr std::pair<SliderDirection, std::string_view> names[] = {
        {SliderDirection::LeftToRight, "LeftToRight"},
        {SliderDirection::RightToLeft, "RightToLeft"},
        {SliderDirection::BottomToTop, "BottomToTop"},
        {SliderDirection::TopToBottom, "TopToBottom"}};
    static constexpr bool defined = true;
};

class Slider : public Selectable, public IDragHandler {
public:
    SliderDirection direction = SliderDirection::LeftToRight;
    // The fill is stretched from the start to the value, the handle is anchored at the value.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    Slider() = default;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    float value() const;
    // The value's place in the range, 0 to 1 (0 for an empty range).
    float normalizedValue() const;

    // Changing the range or rounding keeps the value inside it (raising onValueChanged if it moves).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool whole);
    // Clamps (and rounds); raises onValueChanged when the stored value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void SetNormalizedValue(float n);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEnable() override;

private:
    friend struct UiRegistration;
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& eventData);
    bool Reversed() const;
    int AxisIndex() const;

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
};

} // namespace Engine
