/*
 * Checks the geometry of the collider shapes: closest points, overlap and penetration depth. The
 * first test goes through collider components, so it also covers how position, rotation, scale and
 * centre offset turn into a shape in the world. The others build shapes directly from half
 * extents, radius and full height, without the engine fixture. Expected values are worked out by
 * hand except in the last test, which compares the result with a brute-force search over random
 * placements.
 */
#include "PhysicsFixture.h"

#include "engine/physics/Shape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace Engine;

namespace PhysicsTests {
namespace {

constexpr float kHalfDiagonal = 1.41421356f; // half the diagonal of a 2 x 2 square

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(PhysicsTest, ClosestPointOnCollidersFollowsTheirTransform) {
    struct Case {
        const char* what;
        std::function<Collider*()> make;
        Vector3 point, expected;
    };
    auto box = [](Vector3 position, Vector3 euler, Vector3 size, Vector3 center = {}) {
        auto* go = GameObject::Create("Box");
        go->transform()->SetPosition(position);
        go->transform()->SetEulerAngles(euler);
        auto* b = go->AddComponent<BoxCollider>();
        b->SetSize(size);
        b->SetCenter(center);
        return static_cast<Collider*>(b);
    };
    const std::vector<Case> cases = {
        {"outside a face",
         [&] {
             return box({}, {}, {2, 2, 2});
         },
         {5, 0, 0},
         {1, 0, 0}},
        {"outside an edge",
         [&] {
             return box({}, {}, {2, 2, 2});
         },
         {5, 5, 0},
         {1, 1, 0}},
        {"inside",
         [&] {
             return box({}, {}, {2, 2, 2});
         },
         {0.5f, 0.2f, -0.3f},
         {0.5f, 0.2f, -0.3f}},
        {"centre offset",
         [&] {
             return box({0, 0, 0}, {}, {2, 2, 2}, {0, 3, 0});
         },
         {0, 10, 0},
         {0, 4, 0}},
        {"turned 45 degrees, towards a corner",
         [&] {
             return box({}, {0, 45, 0}, {2, 2, 2});
         },
         {5, 0, 0},
         {kHalfDiagonal, 0, 0}},
        {"turned 45 degrees, towards a face",
         [&] {
             // Turned by 45 degrees, a face looks along the x-z diagonal at distance 1, so its
             // middle is at 1 / 1.414 = 0.7071 on both axes.
             return box({}, {0, 45, 0}, {2, 2, 2});
         },
         {2, 0, 2},
         {0.70710678f, 0, 0.70710678f}},
        {"scaled parent",
         [] {
             auto* parent = GameObject::Create("Parent");
             // The parent's scale acts on offset and size alike: the child's centre goes to 1 * 2
             // = 2 and its box of size 1 gets a half width of 1, so the face is at x = 3.
             parent->transform()->localScale = {2, 1, 1};
             auto* child = GameObject::Create("Child", parent->transform());
             child->transform()->localPosition = {1, 0, 0};
             return static_cast<Collider*>(child->AddComponent<BoxCollider>());
         },
         {5, 0, 0},
         {3, 0, 0}},
        {"sphere",
         [] {
             auto* s = GameObject::Create("Ball")->AddComponent<SphereCollider>();
             s->SetRadius(1);
             s->SetCenter({0, 1, 0});
             return static_cast<Collider*>(s);
         },
         {3, 1, 0},
         {1, 1, 0}},
        {"capsule above its top",
         [] { return static_cast<Collider*>(GameObject::Create("Pill")->AddComponent<CapsuleCollider>()); },
         {0, 5, 0},
         {0, 1, 0}},
        {"capsule beside its middle",
         [] { return static_cast<Collider*>(GameObject::Create("Pill")->AddComponent<CapsuleCollider>()); },
         {3, 0.2f, 0},
         {0.5f, 0.2f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Collider* collider = c.make();
        ExpectNear(collider->ClosestPoint(c.point), c.expected);
        ExpectNear(Physics::ClosestPoint(c.point, *collider), c.expected);
    }
}

TEST(ShapeMathTest, OverlapIsStrictAndFollowsTheRealShapesNotTheirBounds) {
    const PhysicsShape unitBox = PhysicsShape::Box({}, Quaternion::Identity(), {0.5f, 0.5f, 0.5f});
    const PhysicsShape diamond = PhysicsShape::Box({}, Quaternion::Euler(0, 45, 0), {1, 1, 1});
    // The height includes the round caps: 2 spans y = -1 to 1, while the inner axis runs only from
    // -0.5 to 0.5.
    const PhysicsShape pill = PhysicsShape::Capsule({}, 0.5f, 2);
    struct Case {
        const char* what;
        PhysicsShape a, b;
        bool overlaps;
    };
    // Exact touching does not count, as with centres 2 apart and radii 1 + 1. The diamond has a
    // face at distance 1 along the diagonal: a box at 1.9 has its near corner at (0.9, 0.9), 1.27
    // along it and clear, while at 1.6 the corner is 0.85 along it and inside. Over the box edge,
    // the capsule's axis end at (0.9, 0.7) is 0.45 from (0.5, 0.5), less than its radius; at x =
    // 1.0 it is 0.54 away.
    const std::vector<Case> cases = {
        {"spheres apart", PhysicsShape::Sphere({}, 1), PhysicsShape::Sphere({2.5f, 0, 0}, 1), false},
        {"spheres touching", PhysicsShape::Sphere({}, 1), PhysicsShape::Sphere({2, 0, 0}, 1), false},
        {"spheres overlapping", PhysicsShape::Sphere({}, 1), PhysicsShape::Sphere({1.9f, 0, 0}, 1), true},
        {"turned box, bounds overlap only", diamond, PhysicsShape::Box({1.9f, 0, 1.9f}, {}, {1, 1, 1}),
         false},
        {"turned box, corner inside", diamond, PhysicsShape::Box({1.6f, 0, 1.6f}, {}, {1, 1, 1}), true},
        {"capsule beside a box", pill, PhysicsShape::Box({0.9f, 0, 0}, {}, {0.5f, 0.5f, 0.5f}), true},
        {"capsule just clear of a box", pill, PhysicsShape::Box({1.2f, 0, 0}, {}, {0.5f, 0.5f, 0.5f}), false},
        {"capsule end over a box edge", PhysicsShape::Capsule({0.9f, 1.2f, 0}, 0.5f, 2), unitBox, true},
        {"capsule end clear of a box edge", PhysicsShape::Capsule({1.0f, 1.2f, 0}, 0.5f, 2), unitBox, false},
        {"capsule standing on a box", PhysicsShape::Capsule({0, 1.4f, 0}, 0.5f, 2), unitBox, true},
        {"capsules stacked apart", pill, PhysicsShape::Capsule({0, 2.2f, 0}, 0.5f, 2), false},
        {"capsules stacked overlapping", pill, PhysicsShape::Capsule({0, 1.8f, 0}, 0.5f, 2), true},
        {"sphere by a turned box's corner", PhysicsShape::Sphere({1.8f, 0, 0}, 0.5f), diamond, true},
        {"sphere by a turned box's face", PhysicsShape::Sphere({1.4f, 0, 1.4f}, 0.5f), diamond, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShapeMath::Overlaps(c.a, c.b), c.overlaps);
        // The answer must not depend on the argument order, also for pairs of different kinds.
        EXPECT_EQ(ShapeMath::Overlaps(c.b, c.a), c.overlaps);
    }
}

TEST(ShapeMathTest, PenetrationPushesTheFirstShapeOutOfTheSecond) {
    const PhysicsShape floor = PhysicsShape::Box({0, 0, 0}, {}, {5, 1, 5}); // top at y = 1
    struct Case {
        const char* what;
        PhysicsShape shape;
        float depth;
        Vector3 normal;
    };
    // Depth is how far the shape must move along the normal: the sphere's underside is at 0.5 and
    // the floor's top at 1, so 0.5. When the capsule's axis is inside the floor, its distance to
    // the box is zero and gives no direction; the way out is through the top face, from -0.5 up to
    // 1, hence 1.5.
    const std::vector<Case> cases = {
        {"sphere sunk into the floor", PhysicsShape::Sphere({0, 1.5f, 0}, 1), 0.5f, {0, 1, 0}},
        {"box sunk into the floor", PhysicsShape::Box({1, 1.4f, 1}, {}, {0.5f, 0.5f, 0.5f}), 0.1f, {0, 1, 0}},
        {"capsule sunk into the floor", PhysicsShape::Capsule({0, 1.8f, 0}, 0.5f, 2), 0.2f, {0, 1, 0}},
        {"capsule whose axis is inside", PhysicsShape::Capsule({0, 1.5f, 0}, 0.5f, 4), 1.5f, {0, 1, 0}},
        {"sphere against a side", PhysicsShape::Sphere({5.3f, 0, 0}, 0.5f), 0.2f, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShapeMath::Penetration p = ShapeMath::Penetrate(c.shape, floor);
        EXPECT_NEAR(p.depth, c.depth, 1e-4f);
        ExpectNear(p.normal, c.normal);
        // Swapped, it is the floor that gets pushed, so the normal flips while the depth stays.
        ShapeMath::Penetration reverse = ShapeMath::Penetrate(floor, c.shape);
        EXPECT_NEAR(reverse.depth, c.depth, 1e-4f);
        ExpectNear(reverse.normal, -c.normal);
    }
}

// A capsule against turned boxes, placed at random: the depth is the capsule radius less the least distance
// from its axis to the box, which a fine walk along the axis bounds from above.
TEST(ShapeMathTest, CapsuleAgainstATurnedBoxMeetsTheClosestPointOfItsAxis) {
    // A fixed seed repeats the same cases on each run of a build, so a reported case number can be
    // found again. One more call to next() would shift all later values.
    std::uint32_t seed = 7;
    auto next = [&seed] { // [-1, 1)
        // Unsigned overflow wraps by definition here. The top 24 bits fit a float exactly, and
        // dividing them by 2 to the power 23 gives a value from 0 up to, but not including, 2.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    };
    for (int n = 0; n < 200; ++n) {
        const PhysicsShape box = PhysicsShape::Box(
            {next(), next(), next()}, Quaternion::Euler({next() * 180, next() * 180, next() * 180}),
            {0.3f + std::fabs(next()), 0.3f + std::fabs(next()), 0.3f + std::fabs(next())});
        const PhysicsShape capsule =
            PhysicsShape::Capsule({next() * 3, next() * 3, next() * 3}, 0.4f, 1.5f + std::fabs(next()) * 2);
        float least = 1e9f;
        // The axis is at most 3.5 - 0.8 = 2.7 long, so samples lie under 0.0007 apart and the
        // distance found is at most about 0.00035 too large, well within the 2e-3 allowed below.
        for (int k = 0; k <= 4000; ++k) {
            const Vector3 p =
                Vector3::Lerp(capsule.SegmentBottom(), capsule.SegmentTop(), static_cast<float>(k) / 4000);
            least = std::min(least, Vector3::Distance(p, ShapeMath::ClosestPoint(box, p)));
        }
        if (least < 1e-3f) continue; // the axis itself reaches into the box: pushed out along a face instead
        const ShapeMath::Penetration pen = ShapeMath::Penetrate(capsule, box);
        // Separated pairs are not skipped: with least = 1.0 the expected depth is 0.4 - 1.0 =
        // -0.6, so Penetrate must report a gap as a negative depth.
        EXPECT_NEAR(pen.depth, capsule.radius - least, 2e-3f) << "case " << n;
        EXPECT_GE(pen.depth, capsule.radius - least - 1e-4f) << "case " << n; // never further than the walk
    }
}

} // namespace
} // namespace PhysicsTests
