// Quaternion::Euler gives, to the bit, the product of its three turns worked out with sin and cos, zero
// angles of either sign included (saved poses and the frame's rotations depend on those exact values).
#include "engine/math/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using Engine::Quaternion;
using Engine::Vector3;

namespace {

Quaternion Turn(float degrees, Vector3 axis) {
    const float half = degrees * Engine::Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

bool SameBits(const Quaternion& a, const Quaternion& b) {
    return std::memcmp(&a, &b, sizeof(Quaternion)) == 0;
}

TEST(QuaternionEuler, EqualsTheProductOfItsTurnsToTheBit) {
    const float angles[] = {0.0f, -0.0f, 90.0f, -90.0f, 180.0f, 45.5f, -170.25f, 359.0f, 720.0f, 1e-30f};
    for (float x : angles)
        for (float y : angles)
            for (float z : angles) {
                const Quaternion expected =
                    (Turn(y, Vector3::Up()) * Turn(x, Vector3::Right()) * Turn(z, Vector3::Forward()))
                        .Normalized();
                const Quaternion got = Quaternion::Euler(x, y, z);
                EXPECT_TRUE(SameBits(got, expected)) << x << " " << y << " " << z;
            }
}

TEST(QuaternionEuler, AngleAxisNormalisesItsAxis) {
    const Quaternion q = Quaternion::AngleAxis(90.0f, {0, 3, 0});
    EXPECT_TRUE(SameBits(q, Turn(90.0f, Vector3::Up())));
    const Vector3 turned = q * Vector3::Forward();
    EXPECT_NEAR(turned.x, 1.0f, 1e-6f);
    EXPECT_NEAR(turned.z, 0.0f, 1e-6f);
    EXPECT_TRUE(SameBits(Quaternion::AngleAxis(-0.0f, {2, 0, 0}), Turn(-0.0f, Vector3::Right())));
}

} // namespace
