/*
 * Implements the quaternion operations that need trigonometry or several cases: building rotations
 * from angles or directions, reading angles back, and measuring and blending rotations. Euler and
 * AngleAxis share one half-angle helper, while RotateTowards measures with Angle and hands the
 * fraction to Slerp. EulerAngles undoes the exact multiplication order of Euler, so the two must
 * change together.
 */
#include "engine/math/Vector.h"

#include <algorithm>

namespace Engine {

namespace {
// The turn by `degrees` about a unit axis. A zero angle (of either sign) gives what sin and cos give for it,
// without calling them: Euler's angles are often zero (a turn about one axis).
Quaternion TurnAbout(float degrees, Vector3 n) {
    // A quaternion holds half the angle: 90 degrees about y gives (0, 0.707, 0, 0.707).
    const float half = degrees * Mathf::Deg2Rad * 0.5f;
    const float s = half == 0.0f ? half : std::sin(half);
    const float c = half == 0.0f ? 1.0f : std::cos(half);
    return {n.x * s, n.y * s, n.z * s, c};
}
} // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // The axes are unit vectors already: normalising them would give them back unchanged.
    Quaternion qx = TurnAbout(xDeg, Vector3::Right());
    Quaternion qy = TurnAbout(yDeg, Vector3::Up());
    Quaternion qz = TurnAbout(zDeg, Vector3::Forward());
    // The right-hand factor acts first, and normalising removes the rounding error of the two
    // products.
    return (qy * qx * qz).Normalized();
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    return TurnAbout(degrees, axis.Normalized());
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): rotation = Y * X * Z.
    Quaternion q = Normalized();
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    // Rounding can push the value just past 1, where asin would return NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey, ez;
    // Within about 0.8 degrees of straight up or down, y and z turn about nearly the same axis and
    // cannot be told apart. The other branch gives the whole turn to y and sets z to 0.
    if (std::fabs(sinX) < 0.9999f) {
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    } else {
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        ez = 0.0f;
    }
    auto wrap = [](float deg) {
        // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below.
        float r = std::fmod(deg, 360.0f);
        return r < 0 ? r + 360.0f : r;
    };
    return {wrap(ex * Mathf::Rad2Deg), wrap(ey * Mathf::Rad2Deg), wrap(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    // A direction too short to normalise comes back as zero and has no facing.
    if (f.SqrMagnitude() < 1e-10f) return Identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    // With `up` parallel to `f` the cross product vanishes. Looking straight up, f = (0, 1, 0),
    // then gives u = (0, 0, -1).
    if (r.SqrMagnitude() < 1e-10f) r = Vector3::Right();
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix with columns r, u, f converted to a quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each case divides by four times a component that is not close to zero. A half turn about y
    // has trace -1 and m11 = 1, so it takes the third case with s = 4 and y = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    dot = std::min(dot, 1.0f);
    // Angles below about 0.16 degrees count as 0, which lets RotateTowards finish on its target.
    return dot > 0.999999f ? 0.0f : 2.0f * std::acos(dot) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    Quaternion c = b;
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // Flipping the sign of `b` keeps its rotation but makes the blend take the shorter way round.
    if (dot < 0) {
        dot = -dot;
        c = {-b.x, -b.y, -b.z, -b.w};
    }
    // For nearly equal rotations sin(theta) is close to 0 and a poor divisor, so a straight blend
    // is normalised instead.
    if (dot > 0.9995f) {
        return Quaternion{a.x + (c.x - a.x) * t, a.y + (c.y - a.y) * t, a.z + (c.z - a.z) * t,
                          a.w + (c.w - a.w) * t}
            .Normalized();
    }
    float theta = std::acos(dot);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return {a.x * wa + c.x * wb, a.y * wa + c.y * wb, a.z * wa + c.z * wb, a.w * wa + c.w * wb};
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Returns the target itself, so the turn never overshoots, and keeps a zero angle out of the
    // division. With 90 degrees to go and a step of 30, Slerp gets 1/3.
    if (angle <= maxDegrees || angle == 0.0f) return to;
    return Slerp(from, to, maxDegrees / angle);
}

} // namespace Engine
