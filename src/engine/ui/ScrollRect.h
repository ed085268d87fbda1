#pragma once
// ScrollRect: a content rectangle larger than its viewport, moved inside it by dragging or by setting the
// normalised position: (0, 0) shows the content's bottom-left end, (1, 1) its top-right end. The content is
// kept within the viewport (no elastic overshoot, no inertia). Content smaller than the viewport sits at the
// side its pivot names.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/ui/EventInterfaces.h"

namespace Engine {

class RectTransform;

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport; // none: the scroll rect's own rectangle
    bool horizontal = true;
    bool vertical = true;
    Event<Vector2> onValueChanged;

    ScrollRect();

    Vector2 normalizedPosition() const {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    float horizontalNormalizedPosition() const { return GetNormalized(0); }
    float verticalNormalizedPosition() const { return GetNormalized(1); }
    // Each value is clamped to [0, 1].
    void SetNormalizedPosition(Vector2 position);
    void SetHorizontalNormalizedPosition(float value);
    void SetVerticalNormalizedPosition(float value);

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

private:
    struct Extent {
        Vector2 min, max;
    };
    const RectTransform* ViewRect() const;
    // The viewport and the content in the viewport's space; false without content or viewport.
    bool Measure(Extent& view, Extent& contentExtent) const;
    float GetNormalized(int axis) const;
    bool SetNormalized(int axis, float value);
    // Moves the content by a distance given in the viewport's space.
    void MoveContent(Vector2 viewDelta);
    void KeepContentInView();

    bool dragging_ = false;
    Vector2 pointerStartLocal_;
    Vector3 contentStartPosition_;
};

} // namespace Engine
