#pragma once
// A collider's shape placed in the world (box, sphere or vertical capsule) and the geometric tests the
// physics world and the queries run on it. Pure functions of value types: no objects, no allocation.
#include "engine/math/Vector.h"

#include <cmath>
#include <cstdint>

namespace Engine {

enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule };

struct PhysicsShape {
    ShapeKind kind = ShapeKind::Sphere;
    Vector3 center;
    Vector3 axes[3] = {Vector3::Right(), Vector3::Up(),
                       Vector3::Forward()}; // box: world directions of x, y, z
    Vector3 halfExtents;                    // box: half its size along its own axes
    float radius = 0;                       // sphere and capsule
    float halfSegment = 0; // capsule: half the vertical distance between the centres of its end spheres
    Bounds bounds;         // world axis-aligned bounds

    static PhysicsShape Box(Vector3 center, Quaternion rotation, Vector3 halfExtents);
    static PhysicsShape Sphere(Vector3 center, float radius);
    // A vertical capsule; `height` includes both rounded ends and is at least 2 * radius.
    static PhysicsShape Capsule(Vector3 center, float radius, float height);

    // Sphere and capsule: the segment that the rounded shape surrounds (a point for a sphere).
    Vector3 SegmentBottom() const { return center - Vector3{0, halfSegment, 0}; }
    Vector3 SegmentTop() const { return center + Vector3{0, halfSegment, 0}; }

    // Moves the shape and its bounds.
    void Translate(Vector3 offset) {
        center += offset;
        bounds.center += offset;
    }
};

namespace ShapeMath {

// How two shapes intersect. depth > 0: they overlap, and moving the first by normal * depth separates them.
// depth <= 0: they are apart by at least -depth. `normal` points from the second shape towards the first.
struct Penetration {
    float depth = 0;
    Vector3 normal = Vector3::Up();
};

// The point of the shape nearest to p (p itself when it lies inside).
Vector3 ClosestPoint(const PhysicsShape& shape, Vector3 p);
// True when p lies inside the shape or within `tolerance` of its surface.
bool Contains(const PhysicsShape& shape, Vector3 p, float tolerance = 1e-5f);
Penetration Penetrate(const PhysicsShape& a, const PhysicsShape& b);
// Strict overlap: shapes that only touch do not overlap.
inline bool Overlaps(const PhysicsShape& a, const PhysicsShape& b) {
    return Penetrate(a, b).depth > 0;
}
inline bool BoundsOverlap(const Bounds& a, const Bounds& b) { // inline: the grids' walks run it per entry
    return std::fabs(a.center.x - b.center.x) <= a.extents.x + b.extents.x &&
           std::fabs(a.center.y - b.center.y) <= a.extents.y + b.extents.y &&
           std::fabs(a.center.z - b.center.z) <= a.extents.z + b.extents.z;
}

// A ray from `origin` along the unit `direction`, up to `maxDistance`. A shape that contains the origin is
// not hit (so a line cast from inside an object ignores that object). On a hit: distance and surface normal.
bool Raycast(const PhysicsShape& shape, Vector3 origin, Vector3 direction, float maxDistance, float& distance,
             Vector3& normal);
// The same ray against axis-aligned bounds; a ray starting inside hits at distance 0.
bool RayHitsBounds(const Bounds& bounds, Vector3 origin, Vector3 direction, float maxDistance);

// Closest points of segments p1-q1 and p2-q2.
void ClosestPointsOnSegments(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2);

} // namespace ShapeMath
} // namespace Engine
