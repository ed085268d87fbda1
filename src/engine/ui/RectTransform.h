#pragma once
// RectTransform: the rectangle of a widget, placed inside its parent's rectangle by anchors, a pivot, an
// anchored position and a size delta. It sits next to the object's Transform and drives the Transform's local
// x and y, so the world position of a widget on a screen-space canvas is its screen position in pixels.
//
// The anchored position is the pivot's offset from the anchor reference point (the point between the
// anchors, weighted by the pivot). The size is the parent's size times (anchorMax - anchorMin) plus the size
// delta. A root canvas in screen-space overlay covers the whole screen, whatever its own values say.
//
// Writing the Transform's position directly (a drag that moves a widget to the pointer) is taken back into
// the anchored position. Changing anchors, pivot or size re-places the children at once. When a widget is
// created, its rect transform's values place it: a position given to its Transform is replaced.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace Engine {

class Canvas;
class Camera;

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    RectTransform();

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    // Lower-left and upper-right corners relative to the anchors (the rect's edges' offsets).
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;

    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetPivot(Vector2 value);
    void SetSizeDelta(Vector2 value);
    void SetAnchoredPosition(Vector2 value);
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    // Makes the rect `size` long on the axis, keeping its anchors and pivot point.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in the widget's own space, relative to its pivot.
    Rect rect() const;
    // World corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    // The world corners' bounds in x and y: on a screen-space canvas, the widget's screen rectangle.
    Rect GetWorldRect() const;
    // The widget's rectangle on the screen, in pixels: the world rectangle on a screen-space canvas, the
    // bounds of the corners projected by the canvas's camera on a world-space one. Empty without a camera.
    Rect GetScreenRect() const;

    // The canvas at the root of the widget's tree (none when the widget is under no canvas).
    Canvas* rootCanvas() const;
    // The parent's rect transform, if the parent has one.
    RectTransform* parentRect() const;

    // Re-places this widget and every widget below it from their values (after a screen size change).
    void ForceUpdateRectTransforms();

    void Awake() override;

private:
    friend struct UiRegistration;
    bool IsOverlayRoot() const;
    Vector2 Size() const;
    Vector2 AnchorReference() const;
    // Takes a direct write of the Transform's position into the anchored position, or re-places the
    // Transform when the anchor reference moved. Ancestors first, so that world positions are current.
    void Sync() const;
    void SyncChain() const;
    void WriteLocal(Vector2 local, Vector2 reference) const;
    void ApplySubtree();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 anchoredPosition_;

    mutable bool applied_ = false;
    mutable Vector2 appliedLocal_;     // the local x, y last written to the Transform
    mutable Vector2 appliedReference_; // the anchor reference point used for it
};

} // namespace Engine
