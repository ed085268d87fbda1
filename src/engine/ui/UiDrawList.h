#pragma once
// The widgets to draw this frame, bottom first, as the desktop host paints them and tests inspect them:
// canvases in their order, inside each the tree in draw order. Hidden objects, disabled graphics and
// disabled canvases are left out; colours carry the canvas groups' alpha and the selectables' tint.
// Each root canvas's tree is kept between calls as a flat array, checked against the tree on every walk.
#include "engine/math/Vector.h"

#include <vector>

namespace Engine {

class Canvas;
class Graphic;

struct UiDrawItem {
    const Graphic* graphic = nullptr; // an Image or a TextLabel; valid until the end of the frame
    const Canvas* canvas = nullptr;   // its root canvas
    Vector3 corners[4];               // screen pixels: bottom-left, top-left, top-right, bottom-right
    Color color;                      // as drawn
    bool clipped = false;             // a RectMask2D above it: draw only inside `clip`
    Rect clip;                        // screen pixels
};

class UiDrawList {
public:
    // Fills `out` (cleared first; its storage is reused from frame to frame).
    static void Build(std::vector<UiDrawItem>& out);
    // Drops each canvas's tree as the last walk found it (runtime reset; the next Build walks afresh).
    static void Reset();
};

} // namespace Engine
