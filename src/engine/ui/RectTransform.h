#pragma once
// RectTransform: the rectangle of a widget, placed inside its parent's rectangle by anchors, a pivot, an
// anchored position and a size delta. It sits next to the object's Transform and drives the Transform's local
// x and y, so the world position of a widget on a screen-space canvas is its screen position in pixels.
//
// The anchored position is the pivot's offset from the anchor reference point (the point between the
// anchors, weighted by the pivot). The size is the parent's size times (anchorMax - anchorMin) plus the size
// delta. A root canvas in screen-space overlay covers the whole screen, whatever its own values say and
// whatever world object it sits in (its Transform ignores its parent's pose).
//
// Writing the Transform's position directly (a drag that moves a widget to the pointer) is taken back into
// the anchored position. Changing anchors, pivot or size re-places the children at once. When a widget is
// created, its rect transform's values place it: a position given to its Transform is replaced.
//
// A widget's world corners are computed once per change and kept: they are valid while no transform from
// the widget up to its root has changed (Transform::chainVersion), the screen has the same size, and no
// InvalidateLayouts call came since. The setters here mark the widget's Transform changed, so children see
// a parent's new size; code that changes a canvas's size or scale other than through a Transform setter
// or these setters calls InvalidateLayouts.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

#include <cstdint>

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
    // Forgets every widget's kept corners (a canvas's size, scale or mode changed).
    static void InvalidateLayouts() { ++layoutEpoch_; }
    // Grows with every InvalidateLayouts call, for caches of world rectangles.
    static unsigned LayoutEpoch() { return layoutEpoch_; }
    // How far outside its world bounds a point straight into the screen may still hit the rectangle.
    static float BoundsMargin(const Rect& bounds) { return 1e-4f + 1e-4f * (bounds.width + bounds.height); }
    // GetWorldRect for a caller that knows the transform's chainVersion().
    Rect GetWorldRect(std::uint64_t chainVersion) const;

    // The widget's own canvas, canvas group, mask, graphic and selectable (each may be null), kept until its
    // object's components change: the hit test and the draw list read them for every widget.
    struct Parts {
        Canvas* canvas = nullptr;
        class CanvasGroup* group = nullptr;
        class RectMask2D* mask = nullptr;
        class Graphic* graphic = nullptr;
        class Selectable* selectable = nullptr;
    };
    const Parts& parts() const;

    // True when the screen point falls inside the rectangle, seen through `camera` (none: an overlay).
    bool ContainsScreenPoint(Vector2 screenPoint, const Camera* camera) const;
    // The same for a caller that walks down the tree and so knows the transform's chainVersion(): the walk
    // up the parents is saved.
    bool ContainsScreenPoint(Vector2 screenPoint, const Camera* camera, std::uint64_t chainVersion) const;
    // The world corners for a caller that knows the transform's chainVersion().
    void GetWorldCorners(Vector3 corners[4], std::uint64_t chainVersion) const;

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

    // The world placement, kept until something it depends on changes.
    struct Placement {
        Vector3 corners[4];
        Vector3 normal;            // the rectangle's facing
        Vector3 axisX, axisY;      // corner 0 to corners 3 and 1
        float gramInverse[3] = {}; // inverse of the axes' Gram matrix (xx, xy, yy); zero when degenerate
        Rect rect;
        Rect worldRect;
    };
    const Placement& Placed() const { return PlacedFor(transform()->chainVersion()); }
    const Placement& PlacedFor(std::uint64_t chainVersion) const;
    bool PlacementValid() const { return PlacementValidFor(transform()->chainVersion()); }
    bool PlacementValidFor(std::uint64_t chainVersion) const;
    bool Contains(const Placement& p, Vector2 screenPoint, const Camera* camera) const;

    mutable Parts parts_;
    mutable std::uint32_t partsVersion_ = ~0u;
    mutable Placement placement_;
    mutable std::uint64_t placedVersion_ = 0; // 0: nothing kept
    mutable unsigned placedEpoch_ = 0;
    mutable int placedWidth_ = -1, placedHeight_ = -1;
    static inline unsigned layoutEpoch_ = 1;

    mutable bool applied_ = false;
    mutable Vector2 appliedLocal_;     // the local x, y last written to the Transform
    mutable Vector2 appliedReference_; // the anchor reference point used for it
};

} // namespace Engine
