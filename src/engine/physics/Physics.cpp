/*
 * Answers ray, line and overlap queries by walking the current shapes of the physics world,
 * without using its grids. Raycasts share one loop that keeps the nearest hit, and linecasts are
 * raycasts limited to the length of the segment. Sphere and box overlaps build a temporary query
 * shape and share one helper that collects colliders. Forms without a hit argument or a caller's
 * list wrap the ones that take them.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}
Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

namespace {

bool Skip(bool trigger, QueryTriggerInteraction triggers) {
    return trigger && triggers == QueryTriggerInteraction::Ignore;
}

int OverlapShape(const PhysicsShape& query, std::vector<Collider*>& results,
                 QueryTriggerInteraction triggers) {
    results.clear();
    PhysicsWorld::Get().ForEachCurrentShape([&](Collider* c, bool trigger, const PhysicsShape& shape) {
        if (Skip(trigger, triggers)) return;
        // The cheap bounds test comes first, so the exact test runs only for shapes whose boxes
        // meet.
        if (ShapeMath::BoundsOverlap(query.bounds, shape.bounds) && ShapeMath::Overlaps(query, shape))
            results.push_back(c);
    });
    return static_cast<int>(results.size());
}

} // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      QueryTriggerInteraction triggers) {
    const float length = direction.Magnitude();
    // A direction too short to normalize finds nothing. The negated comparison also turns down a
    // NaN distance, which a plain maxDistance < 0 would let through; infinity passes.
    if (length < 1e-8f || !(maxDistance >= 0)) return false;
    const Vector3 unit = direction / length;
    bool found = false;
    // The search limit shrinks with each hit, so the visiting order does not decide which collider
    // is nearest. With hits at 8 and then 5, a shape 6 away is no longer reached.
    float best = maxDistance;
    PhysicsWorld::Get().ForEachCurrentShape([&](Collider* c, bool trigger, const PhysicsShape& shape) {
        if (Skip(trigger, triggers)) return;
        if (!ShapeMath::RayHitsBounds(shape.bounds, origin, unit, best)) return;
        float distance = 0;
        Vector3 normal;
        if (!ShapeMath::Raycast(shape, origin, unit, best, distance, normal)) return;
        // The caller's hit is written only from here on, so after a miss it keeps whatever it held
        // before.
        found = true;
        best = distance;
        hit.collider = c;
        hit.distance = distance;
        hit.normal = normal;
        hit.point = origin + unit * distance;
    });
    return found;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, triggers);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, QueryTriggerInteraction triggers) {
    const Vector3 d = end - start;
    // The ray normalizes d itself, so its length serves as the reach: from (0, 0, 0) to (3, 0, 4)
    // the limit is 5. When start and end coincide, the direction has no length and the result is
    // false.
    return Raycast(start, d, hit, d.Magnitude(), triggers);
}

bool Physics::Linecast(Vector3 start, Vector3 end, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Linecast(start, end, hit, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> results;
    OverlapSphereNonAlloc(center, radius, results, triggers);
    return results;
}

int Physics::OverlapSphereNonAlloc(Vector3 center, float radius, std::vector<Collider*>& results,
                                   QueryTriggerInteraction triggers) {
    return OverlapShape(PhysicsShape::Sphere(center, radius), results, triggers);
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                           QueryTriggerInteraction triggers) {
    std::vector<Collider*> results;
    OverlapBoxNonAlloc(center, halfExtents, orientation, results, triggers);
    return results;
}

int Physics::OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                std::vector<Collider*>& results, QueryTriggerInteraction triggers) {
    // The argument order changes here: the shape takes its orientation before its half extents.
    return OverlapShape(PhysicsShape::Box(center, orientation, halfExtents), results, triggers);
}

Vector3 Physics::ClosestPoint(Vector3 point, const Collider& collider) {
    return collider.ClosestPoint(point);
}

} // namespace Engine
