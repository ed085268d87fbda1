#pragma once
// Physics: the world's settings and its queries. Queries read every collider's shape from its transform at
// the moment of the call (so they see objects moved this frame) and cost one shape test per collider.
// Results hold plain pointers: valid for the current frame only.
#include "engine/math/Vector.h"

#include <limits>
#include <vector>

namespace Engine {

class Collider;
class Rigidbody;
class Transform;

// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction { Collide, Ignore };

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0;

    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

class Physics {
public:
    static constexpr Vector3 kDefaultGravity{0, -9.81f, 0};
    static inline Vector3 gravity = kDefaultGravity; // reset with the runtime

    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest collider along the ray (direction need not be unit length). Colliders that contain the
    // origin are not hit.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // True when a collider lies on the straight line from start to end (the nearest one in `hit`).
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static bool Linecast(Vector3 start, Vector3 end,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // The colliders that overlap a sphere or an oriented box (touching is not overlapping). The NonAlloc
    // forms clear and fill the caller's list and return its size, for use in per-frame code.
    static std::vector<Collider*>
    OverlapSphere(Vector3 center, float radius,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static int OverlapSphereNonAlloc(Vector3 center, float radius, std::vector<Collider*>& results,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static std::vector<Collider*>
    OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::Identity(),
               QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static int OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                  std::vector<Collider*>& results,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // The point of the collider nearest to `point` (the point itself when it lies inside).
    static Vector3 ClosestPoint(Vector3 point, const Collider& collider);
};

} // namespace Engine
