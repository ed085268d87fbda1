/*
 * Places boxes, spheres and vertical capsules in the world and computes their overlaps, nearest
 * points and ray hits. The builders fill a shape with unit axes, non-negative sizes and world
 * bounds, which the tests rely on. Spheres and capsules are both handled as a segment with a
 * radius, so Penetrate needs three routines: box-box, round-round and round-box. Apart from the
 * separating-axis test, the work on a box is done in its local frame, where the box is one
 * interval per axis. Nothing is kept between calls, so their order is free.
 */
#include "engine/physics/Shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace {

constexpr float kTiny = 1e-6f;

float Component(Vector3 v, int k) {
    return k == 0 ? v.x : (k == 1 ? v.y : v.z);
}

// The axes have unit length and stand at right angles, so three dot products give the coordinates,
// and distances in the local frame equal world distances.
Vector3 ToBoxLocal(const PhysicsShape& box, Vector3 p) {
    Vector3 d = p - box.center;
    return {Vector3::Dot(d, box.axes[0]), Vector3::Dot(d, box.axes[1]), Vector3::Dot(d, box.axes[2])};
}

// A direction has no position, so the centre is not subtracted. Lengths are kept, so a ray
// distance found in the local frame holds in the world too.
Vector3 DirectionToBoxLocal(const PhysicsShape& box, Vector3 d) {
    return {Vector3::Dot(d, box.axes[0]), Vector3::Dot(d, box.axes[1]), Vector3::Dot(d, box.axes[2])};
}

Vector3 FromBoxLocal(const PhysicsShape& box, Vector3 l) {
    return box.center + box.axes[0] * l.x + box.axes[1] * l.y + box.axes[2] * l.z;
}

Vector3 ClampToBox(Vector3 l, Vector3 h) {
    return {Mathf::Clamp(l.x, -h.x, h.x), Mathf::Clamp(l.y, -h.y, h.y), Mathf::Clamp(l.z, -h.z, h.z)};
}

Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    Vector3 ab = b - a;
    float len2 = ab.SqrMagnitude();
    // A sphere's segment is a single point and ends here, before the division by its squared
    // length.
    if (len2 < kTiny * kTiny) return a;
    return a + ab * Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2);
}

bool IsRound(const PhysicsShape& s) {
    return s.kind != ShapeKind::Box;
}

// Closest points of a segment and a box, in the box's local frame. Along the segment the squared distance
// to the box is a sum of one quadratic per axis that is zero while that coordinate lies inside the slab, so
// it is one quadratic between the points where the segment crosses a slab's faces: the least of each
// piece's minimum is exact.
struct SegmentBoxResult {
    Vector3 segmentPoint; // local
    Vector3 boxPoint;     // local
    float distance2 = 0;
};

SegmentBoxResult ClosestSegmentBoxLocal(Vector3 l0, Vector3 l1, Vector3 h) {
    const Vector3 dir = l1 - l0;
    auto eval = [&](float t) {
        Vector3 p = l0 + dir * t;
        return (p - ClampToBox(p, h)).SqrMagnitude();
    };
    float best = 0;
    float bestValue = eval(0);
    if (dir.SqrMagnitude() > kTiny * kTiny) {
        // Two ends and at most two faces on each of three axes: eight cuts at most.
        float cuts[8];
        int count = 0;
        cuts[count++] = 0;
        cuts[count++] = 1;
        for (int k = 0; k < 3; ++k) {
            const float d = Component(dir, k);
            if (std::fabs(d) < 1e-12f) continue;
            for (float face : {-Component(h, k), Component(h, k)}) {
                const float t = (face - Component(l0, k)) / d;
                if (t > 0 && t < 1) cuts[count++] = t;
            }
        }
        std::sort(cuts, cuts + count);
        for (int c = 0; c + 1 < count; ++c) {
            const float ta = cuts[c], tb = cuts[c + 1];
            // Equal cuts, as where the segment crosses the faces of two slabs at once, leave an
            // empty piece.
            if (tb <= ta) continue;
            // The piece's quadratic a t^2 + b t (+ const): only the axes outside their slab add to it.
            const Vector3 mid = l0 + dir * ((ta + tb) * 0.5f);
            // An axis outside its slab adds (offset + d t)^2, so a gathers d^2 and b gathers 2 d
            // offset. With h = (1, 1, 1) and a segment from (3, 1, 0) to (1, 3, 0), x has offset 2
            // and d = -2, y has offset 0 and d = 2: a = 8, b = -8 and t = 0.5, the point (2, 2, 0)
            // at squared distance 2.
            float a = 0, b = 0;
            for (int k = 0; k < 3; ++k) {
                const float m = Component(mid, k), hk = Component(h, k);
                if (m >= -hk && m <= hk) continue;
                const float offset = Component(l0, k) - (m > hk ? hk : -hk);
                const float d = Component(dir, k);
                a += d * d;
                b += 2 * d * offset;
            }
            // When a is zero the distance does not change along the piece, so its start will do.
            // Otherwise the clamp keeps t inside the piece, as the quadratic holds only there.
            float t = a > 0 ? Mathf::Clamp(-b / (2 * a), ta, tb) : ta;
            const float value = eval(t);
            if (value < bestValue) {
                bestValue = value;
                best = t;
            }
        }
        if (eval(1) < bestValue) best = 1;
    }
    SegmentBoxResult r;
    r.segmentPoint = l0 + dir * best;
    r.boxPoint = ClampToBox(r.segmentPoint, h);
    r.distance2 = (r.segmentPoint - r.boxPoint).SqrMagnitude();
    return r;
}

// A rounded shape (segment + radius) against a box; the normal points from the box towards the round shape.
ShapeMath::Penetration RoundAgainstBox(const PhysicsShape& round, const PhysicsShape& box) {
    Vector3 l0 = ToBoxLocal(box, round.SegmentBottom());
    Vector3 l1 = ToBoxLocal(box, round.SegmentTop());
    SegmentBoxResult sb = ClosestSegmentBoxLocal(l0, l1, box.halfExtents);
    float d = std::sqrt(sb.distance2);
    ShapeMath::Penetration pen;
    // Below this distance the difference of the two points is too short to give a direction. Above
    // it, depth turns negative once the gap exceeds the radius: radius 0.5 at d = 0.8 gives -0.3.
    if (d > 1e-5f) {
        Vector3 nLocal = (sb.segmentPoint - sb.boxPoint) / d;
        pen.normal = (box.axes[0] * nLocal.x + box.axes[1] * nLocal.y + box.axes[2] * nLocal.z).Normalized();
        pen.depth = round.radius - d;
        return pen;
    }
    // The segment itself reaches into the box: push out along the box axis that needs the least travel.
    pen.depth = std::numeric_limits<float>::max();
    for (int k = 0; k < 3; ++k) {
        // lo and hi are the round shape's reach along this axis. With h = 1 and a sphere of radius
        // 0.5 at 0.8, lo = 0.3 and hi = 1.3: leaving by the positive face takes 0.7, by the
        // negative one 2.3, so it moves +0.7 and then spans 1 to 2.
        float lo = std::min(Component(l0, k), Component(l1, k)) - round.radius;
        float hi = std::max(Component(l0, k), Component(l1, k)) + round.radius;
        float h = Component(box.halfExtents, k);
        float up = h - lo, down = hi + h;
        if (up < pen.depth) {
            pen.depth = up;
            pen.normal = box.axes[k];
        }
        if (down < pen.depth) {
            pen.depth = down;
            pen.normal = -box.axes[k];
        }
    }
    return pen;
}

ShapeMath::Penetration RoundAgainstRound(const PhysicsShape& a, const PhysicsShape& b) {
    Vector3 ca, cb;
    ShapeMath::ClosestPointsOnSegments(a.SegmentBottom(), a.SegmentTop(), b.SegmentBottom(), b.SegmentTop(),
                                       ca, cb);
    Vector3 d = ca - cb;
    float dist = d.Magnitude();
    ShapeMath::Penetration pen;
    pen.depth = a.radius + b.radius - dist;
    if (dist > 1e-5f) {
        pen.normal = d / dist;
    } else {
        // The segments touch or cross, so their difference gives no direction. The shapes are
        // pushed apart sideways along the line between their centres, or a goes up when the
        // centres are in one vertical line.
        Vector3 flat{a.center.x - b.center.x, 0, a.center.z - b.center.z};
        pen.normal = flat.SqrMagnitude() > kTiny ? flat.Normalized() : Vector3::Up();
    }
    return pen;
}

// Separating-axis test of two oriented boxes; the axis of least overlap gives the push-out direction.
ShapeMath::Penetration BoxAgainstBox(const PhysicsShape& a, const PhysicsShape& b) {
    const Vector3 t = a.center - b.center;
    ShapeMath::Penetration best;
    best.depth = std::numeric_limits<float>::max();
    // ra and rb are the half-widths of the boxes projected on the axis, which must have unit
    // length for overlap to be a distance. Half-widths of 1 and 1 with centres 1.5 apart overlap
    // by 0.5. A negative overlap is a gap, and the widest gap found then becomes the depth. The
    // bias affects only the choice of axis, not the stored depth.
    auto test = [&](Vector3 axis, float bias) {
        float ra = a.halfExtents.x * std::fabs(Vector3::Dot(a.axes[0], axis)) +
                   a.halfExtents.y * std::fabs(Vector3::Dot(a.axes[1], axis)) +
                   a.halfExtents.z * std::fabs(Vector3::Dot(a.axes[2], axis));
        float rb = b.halfExtents.x * std::fabs(Vector3::Dot(b.axes[0], axis)) +
                   b.halfExtents.y * std::fabs(Vector3::Dot(b.axes[1], axis)) +
                   b.halfExtents.z * std::fabs(Vector3::Dot(b.axes[2], axis));
        float dist = Vector3::Dot(t, axis);
        float overlap = ra + rb - std::fabs(dist);
        if (overlap + bias < best.depth) {
            best.depth = overlap;
            best.normal = dist >= 0 ? axis : -axis;
        }
    };
    for (int i = 0; i < 3; ++i)
        test(a.axes[i], 0);
    for (int i = 0; i < 3; ++i)
        test(b.axes[i], 0);
    // Edge axes win only when clearly better, so resting boxes keep their face normals.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            Vector3 c = Vector3::Cross(a.axes[i], b.axes[j]);
            float len2 = c.SqrMagnitude();
            // Nearly parallel edges have no usable cross product, and dividing by its length would
            // blow up; the face axes cover that case.
            if (len2 < 1e-6f) continue;
            test(c / std::sqrt(len2), 1e-4f);
        }
    return best;
}

} // namespace

PhysicsShape PhysicsShape::Box(Vector3 center, Quaternion rotation, Vector3 halfExtents) {
    PhysicsShape s;
    s.kind = ShapeKind::Box;
    s.center = center;
    // The axes must come out with unit length, or the local coordinates would be scaled.
    Quaternion q = rotation.Normalized();
    s.axes[0] = q * Vector3::Right();
    s.axes[1] = q * Vector3::Up();
    s.axes[2] = q * Vector3::Forward();
    s.halfExtents = {std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
    // The bounds reach, on each world axis, as far as the three half-edges together. A box of half
    // extents 1 turned 45 degrees about y gets e.x = 0.707 + 0.707 = 1.414, while e.y stays 1.
    Vector3 e;
    for (int k = 0; k < 3; ++k) {
        float h = Component(s.halfExtents, k);
        e.x += std::fabs(s.axes[k].x) * h;
        e.y += std::fabs(s.axes[k].y) * h;
        e.z += std::fabs(s.axes[k].z) * h;
    }
    s.bounds = Bounds{center, e};
    return s;
}

PhysicsShape PhysicsShape::Sphere(Vector3 center, float radius) {
    PhysicsShape s;
    s.kind = ShapeKind::Sphere;
    s.center = center;
    s.radius = std::fabs(radius);
    s.bounds = Bounds{center, {s.radius, s.radius, s.radius}};
    return s;
}

PhysicsShape PhysicsShape::Capsule(Vector3 center, float radius, float height) {
    PhysicsShape s;
    s.kind = ShapeKind::Capsule;
    s.center = center;
    s.radius = std::fabs(radius);
    // Height 2 with radius 0.5 leaves a half segment of 0.5. A height below twice the radius gives
    // 0, and the capsule behaves as a sphere.
    s.halfSegment = std::max(0.0f, std::fabs(height) * 0.5f - s.radius);
    s.bounds = Bounds{center, {s.radius, s.halfSegment + s.radius, s.radius}};
    return s;
}

namespace ShapeMath {

Vector3 ClosestPoint(const PhysicsShape& shape, Vector3 p) {
    if (shape.kind == ShapeKind::Box)
        return FromBoxLocal(shape, ClampToBox(ToBoxLocal(shape, p), shape.halfExtents));
    Vector3 s = ClosestOnSegment(shape.SegmentBottom(), shape.SegmentTop(), p);
    Vector3 d = p - s;
    float dist = d.Magnitude();
    // This also returns for a point on the segment itself, so dist is not zero in the division
    // below.
    if (dist <= shape.radius) return p;
    return s + d / dist * shape.radius;
}

bool Contains(const PhysicsShape& shape, Vector3 p, float tolerance) {
    if (shape.kind == ShapeKind::Box) {
        Vector3 l = ToBoxLocal(shape, p);
        return std::fabs(l.x) <= shape.halfExtents.x + tolerance &&
               std::fabs(l.y) <= shape.halfExtents.y + tolerance &&
               std::fabs(l.z) <= shape.halfExtents.z + tolerance;
    }
    Vector3 s = ClosestOnSegment(shape.SegmentBottom(), shape.SegmentTop(), p);
    float r = shape.radius + tolerance;
    return (p - s).SqrMagnitude() <= r * r;
}

Penetration Penetrate(const PhysicsShape& a, const PhysicsShape& b) {
    if (!IsRound(a) && !IsRound(b)) return BoxAgainstBox(a, b);
    if (IsRound(a) && IsRound(b)) return RoundAgainstRound(a, b);
    if (IsRound(a)) return RoundAgainstBox(a, b);
    // The routine wants the round shape first and its normal points away from the box. Here the
    // box is a, so the sign is turned to point from b towards a.
    Penetration p = RoundAgainstBox(b, a);
    p.normal = -p.normal;
    return p;
}

namespace {

// Solves t^2 + 2 b t + c = 0, which needs d to have unit length. From (0, 0, -3) along +z against
// a unit sphere at the origin, b = -3, c = 8 and disc = 1, so t = 3 - 1 = 2. With c > 0 and b > 0
// the origin is outside and the ray leads away.
bool RaySphere(Vector3 center, float radius, Vector3 o, Vector3 d, float& t) {
    Vector3 m = o - center;
    float b = Vector3::Dot(m, d);
    float c = m.SqrMagnitude() - radius * radius;
    if (c > 0 && b > 0) return false;
    float disc = b * b - c;
    if (disc < 0) return false;
    t = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

} // namespace

bool Raycast(const PhysicsShape& shape, Vector3 origin, Vector3 direction, float maxDistance, float& distance,
             Vector3& normal) {
    // The default tolerance applies, so an origin just outside the surface counts as inside too.
    // On every miss, distance and normal are left as they were.
    if (Contains(shape, origin)) return false;
    if (shape.kind == ShapeKind::Box) {
        Vector3 o = ToBoxLocal(shape, origin);
        Vector3 d = DirectionToBoxLocal(shape, direction);
        float tmin = 0, tmax = maxDistance;
        int enterAxis = -1;
        float enterSign = 1;
        for (int k = 0; k < 3; ++k) {
            float ok = Component(o, k), dk = Component(d, k), h = Component(shape.halfExtents, k);
            if (std::fabs(dk) < 1e-9f) {
                if (ok <= -h || ok >= h) return false; // parallel to this slab and outside it (or grazing it)
                continue;
            }
            // The ray is inside this slab between t1 and t2, and inside the box where the three
            // intervals and 0 to maxDistance overlap. The last slab entered gives the hit face:
            // with h = 1, ok = -3 and dk = 1, t1 = 2 and the normal is the negative axis.
            float t1 = (-h - ok) / dk, t2 = (h - ok) / dk;
            if (t1 > t2) std::swap(t1, t2);
            if (t1 > tmin) { // the origin lies outside the box, so some slab is entered ahead of it
                tmin = t1;
                enterAxis = k;
                enterSign = dk > 0 ? -1.0f : 1.0f;
            }
            tmax = std::min(tmax, t2);
            if (tmin > tmax) return false;
        }
        // No slab was entered ahead of the origin, so there is no face to take a normal from.
        if (enterAxis < 0) return false;
        distance = tmin;
        normal = shape.axes[enterAxis] * enterSign;
        return true;
    }
    float best = std::numeric_limits<float>::max();
    Vector3 bestNormal;
    float t;
    if (shape.kind == ShapeKind::Capsule && shape.halfSegment > 0) {
        Vector3 m{origin.x - shape.center.x, 0, origin.z - shape.center.z};
        Vector3 dxz{direction.x, 0, direction.z};
        float a = dxz.SqrMagnitude();
        // A vertical ray cannot cross the side of the capsule from outside; only the end spheres
        // can stop it.
        if (a > 1e-12f) {
            float b = Vector3::Dot(m, dxz);
            float c = m.SqrMagnitude() - shape.radius * shape.radius;
            float disc = b * b - a * c;
            if (disc >= 0) {
                t = (-b - std::sqrt(disc)) / a;
                float y = origin.y + direction.y * t;
                // The side is solved as an endless cylinder, so a hit counts only at heights
                // between the sphere centres. Beyond them the end spheres decide.
                if (t >= 0 && y >= shape.center.y - shape.halfSegment &&
                    y <= shape.center.y + shape.halfSegment) {
                    best = t;
                    Vector3 hit = origin + direction * t;
                    bestNormal = Vector3{hit.x - shape.center.x, 0, hit.z - shape.center.z}.Normalized();
                }
            }
        }
    }
    // For a sphere both ends are the same point, and the second pass changes nothing because t
    // must be strictly less.
    for (Vector3 end : {shape.SegmentBottom(), shape.SegmentTop()}) {
        if (RaySphere(end, shape.radius, origin, direction, t) && t < best) {
            best = t;
            bestNormal = (origin + direction * t - end).Normalized();
        }
    }
    if (best == std::numeric_limits<float>::max() || best > maxDistance) return false;
    distance = best;
    normal = bestNormal;
    return true;
}

// Unlike the box case in Raycast, a ray running along a face counts as a hit, and no distance or
// normal is returned.
bool RayHitsBounds(const Bounds& bounds, Vector3 origin, Vector3 direction, float maxDistance) {
    float tmin = 0, tmax = maxDistance;
    for (int k = 0; k < 3; ++k) {
        float ok = Component(origin, k), dk = Component(direction, k);
        float lo = Component(bounds.center, k) - Component(bounds.extents, k);
        float hi = Component(bounds.center, k) + Component(bounds.extents, k);
        if (std::fabs(dk) < 1e-9f) {
            if (ok < lo || ok > hi) return false;
            continue;
        }
        float t1 = (lo - ok) / dk, t2 = (hi - ok) / dk;
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    return true;
}

void ClosestPointsOnSegments(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2) {
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = d1.SqrMagnitude(), e = d2.SqrMagnitude(), f = Vector3::Dot(d2, r);
    float s = 0, t = 0;
    constexpr float eps = 1e-12f;
    if (a <= eps && e <= eps) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a <= eps) {
        t = Mathf::Clamp01(f / e);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= eps) {
            s = Mathf::Clamp01(-c / a);
        } else {
            float b = Vector3::Dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel segments have no single closest pair, so s starts at 0 and the steps below
            // correct it. With vertical segments from y = 0 to 1 and y = 2 to 3, t comes out as -2
            // and is set to 0, then s = 1: the points at y = 1 and y = 2.
            s = denom > eps ? Mathf::Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            // Once t is moved to an end of the second segment, s no longer fits it and is solved
            // again for that end point.
            if (t < 0) {
                t = 0;
                s = Mathf::Clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = Mathf::Clamp01((b - c) / a);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

} // namespace ShapeMath
} // namespace Engine
