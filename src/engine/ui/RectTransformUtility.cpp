/*
 * Maps screen points onto a widget's plane, and world points back to screen pixels. The
 * local-point query runs the world-point query, which intersects a ray with the plane, and then
 * moves the hit into the widget's space; neither checks the rectangle's edges, which is left to
 * the containment test.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/visuals/Camera.h"

#include <cmath>

namespace Engine {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
    if (!rect) return false;
    Vector3 corners[4];
    rect->GetWorldCorners(corners); // brings the widget's placement up to date
    const Transform* t = rect->transform();
    const Vector3 normal = t->rotation() * Vector3::Forward();
    const Vector3 onPlane = t->position();

    // Overlay canvases: a line straight into the screen through the pixel.
    Ray ray(Vector3{screenPoint.x, screenPoint.y, 0}, Vector3::Forward());
    if (camera) ray = camera->ScreenPointToRay(screenPoint);
    const float facing = Vector3::Dot(ray.direction, normal);
    // The facing value is the divisor below, so a nearly edge-on plane is refused before it can
    // give a huge or infinite distance.
    if (std::fabs(facing) < 1e-6f) return false;
    const float distance = Vector3::Dot(onPlane - ray.origin, normal) / facing;
    // Only a camera ray is one-sided. An overlay line starts at z = 0 and may run backwards, so a
    // widget on either side of that depth is still hit.
    if (camera && distance < 0) return false;
    worldPoint = ray.GetPoint(distance);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    Vector3 local = rect->transform()->InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                                        const Camera* camera) {
    return rect && rect->ContainsScreenPoint(screenPoint, camera);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 worldPoint) {
    if (!camera) return {worldPoint.x, worldPoint.y};
    Vector3 s = camera->WorldToScreenPoint(worldPoint);
    return {s.x, s.y};
}

} // namespace Engine
