#pragma once
// Conversions between screen points and widget rectangles. `camera` is the camera the widget's canvas is
// seen through: none for a screen-space overlay canvas (a pointer event's `pressEventCamera` is the right
// one to pass).
#include "engine/math/Vector.h"

namespace Engine {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    // The point of the widget's plane under the screen point, in the widget's own space (relative to its
    // pivot). False when the plane is seen edge-on, or lies behind the camera, and then `localPoint` is kept.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector3& worldPoint);
    // The screen point falls inside the widget's rectangle (edges included).
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                             const Camera* camera);
    // Without a camera the world point's x and y are already screen pixels.
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);
};

} // namespace Engine
