/*
 * Checks the line, ray and overlap queries against small fixed scenes, with distances worked out
 * from the shapes' surfaces. Three of the tests share a row of boxes on the x axis: a trigger from
 * x = 1 to 2, then solids from 2.5 to 3.5 and from 5.5 to 6.5, all reaching 0.5 either way in y
 * and z. No test here runs a physics step, so the queries must pick up new, moved and deactivated
 * colliders by themselves.
 */
#include "PhysicsFixture.h"

#include <algorithm>
#include <cmath>

using namespace Engine;

namespace PhysicsTests {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Sorted, so the expected lists do not depend on the order in which a query reports its hits. Each
// entry is dereferenced, so the list must hold no nulls.
std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> names;
    for (Collider* c : colliders)
        names.push_back(c->gameObject()->name);
    std::sort(names.begin(), names.end());
    return names;
}

class QueryTest : public PhysicsTest {
public:
    void SetUp() override {
        PhysicsTest::SetUp();
        Box("Fog", {1.5f, 0, 0}, {1, 1, 1}, true);
        Box("Near", {3, 0, 0}, {1, 1, 1});
        Box("Far", {6, 0, 0}, {1, 1, 1});
    }
};

TEST_F(QueryTest, LinecastFindsTheNearestColliderOnTheLine) {
    struct Case {
        const char* what;
        Vector3 start, end;
        QueryTriggerInteraction triggers;
        const char* hit; // nullptr: nothing
        float distance;
        Vector3 normal;
    };
    // Distances run from the start to the first face met: from 10 to Far's right face at 6.5 is
    // 3.5, and from 5 down to Near's top at 0.5 is 4.5. The line that stops at 2.4 ends just
    // before Near's face at 2.5, and a line exactly along the top faces at y = 0.5 is a miss.
    const std::vector<Case> cases = {
        {"triggers count by default",
         {0, 0, 0},
         {10, 0, 0},
         QueryTriggerInteraction::Collide,
         "Fog",
         1.0f,
         {-1, 0, 0}},
        {"triggers ignored",
         {0, 0, 0},
         {10, 0, 0},
         QueryTriggerInteraction::Ignore,
         "Near",
         2.5f,
         {-1, 0, 0}},
        {"from the other side",
         {10, 0, 0},
         {0, 0, 0},
         QueryTriggerInteraction::Ignore,
         "Far",
         3.5f,
         {1, 0, 0}},
        {"starting inside a collider ignores it",
         {3, 0, 0},
         {10, 0, 0},
         QueryTriggerInteraction::Collide,
         "Far",
         2.5f,
         {-1, 0, 0}},
        {"stopping short", {0, 0, 0}, {2.4f, 0, 0}, QueryTriggerInteraction::Ignore, nullptr, 0, {}},
        {"passing above", {0, 0.6f, 0}, {10, 0.6f, 0}, QueryTriggerInteraction::Collide, nullptr, 0, {}},
        {"grazing a top face", {0, 0.5f, 0}, {10, 0.5f, 0}, QueryTriggerInteraction::Collide, nullptr, 0, {}},
        {"coming down", {3, 5, 0}, {3, 0, 0}, QueryTriggerInteraction::Collide, "Near", 4.5f, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        const bool found = Physics::Linecast(c.start, c.end, hit, c.triggers);
        EXPECT_EQ(Physics::Linecast(c.start, c.end, c.triggers), found);
        // Ends the test on a mismatch, since the checks below need a filled hit and a non-null
        // name.
        ASSERT_EQ(found, c.hit != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.collider->gameObject()->name, c.hit);
        EXPECT_EQ(hit.transform(), hit.collider->transform());
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        ExpectNear(hit.normal, c.normal);
        ExpectNear(hit.point, c.start + (c.end - c.start).Normalized() * c.distance);
    }
}

TEST_F(PhysicsTest, RaycastHitsRoundAndTurnedShapes) {
    Sphere("Ball", {0, 0, 5}, 1);
    auto* pill = Object("Pill", {5, 0, 0});
    pill->AddComponent<CapsuleCollider>(); // radius 0.5, height 2
    auto* diamond = Box("Diamond", {0, 0, -5}, {2, 2, 2});
    diamond->transform()->SetEulerAngles({0, 45, 0});
    struct Case {
        const char* what;
        Vector3 origin, direction;
        const char* hit;
        float distance;
        Vector3 normal;
    };
    // The direction {2, 0, 0} still gives 5 - 0.5 = 4.5, so distance is in world units, not in
    // multiples of the direction. The turned box shows the ray an edge where two faces meet, so
    // its normal is left zero, which skips that check.
    const std::vector<Case> cases = {
        {"sphere", {0, 0, 0}, {0, 0, 1}, "Ball", 4, {0, 0, -1}},
        {"capsule side", {0, 0, 0}, {2, 0, 0}, "Pill", 4.5f, {-1, 0, 0}},
        {"capsule top", {5, 10, 0}, {0, -1, 0}, "Pill", 9, {0, 1, 0}},
        {"turned box corner", {0, 0, 0}, {0, 0, -1}, "Diamond", 5 - 1.41421356f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit));
        EXPECT_EQ(hit.collider->gameObject()->name, c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        if (c.normal != Vector3{}) ExpectNear(hit.normal, c.normal);
    }
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 2.9f)) << "the ball is 4 away";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0})) << "no direction";
}

TEST_F(QueryTest, OverlapQueriesListTheCollidersInsideTheVolume) {
    EXPECT_EQ(Names(Physics::OverlapSphere({2.2f, 0, 0}, 0.5f)), (std::vector<std::string>{"Fog", "Near"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({2.2f, 0, 0}, 0.5f, QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"Near"}));
    EXPECT_TRUE(Physics::OverlapSphere({4.5f, 0, 0}, 1.0f).empty())
        << "touching both boxes is not overlapping";
    // The second argument is half extents: 4.5 - 1.2 = 3.3 and 4.5 + 1.2 = 5.7 reach into both
    // solids, where a full width of 1.2 would reach neither.
    EXPECT_EQ(Names(Physics::OverlapBox({4.5f, 0, 0}, {1.2f, 0.2f, 0.2f})),
              (std::vector<std::string>{"Far", "Near"}));
    // A thin box turned 90 degrees about y now runs along z and misses both.
    EXPECT_TRUE(Physics::OverlapBox({4.5f, 0, 0}, {1.2f, 0.2f, 0.2f}, Quaternion::Euler(0, 90, 0)).empty());
    // Three slots go in and one name must come out, so the call has to cut the vector to the hit
    // count; a null left over would be dereferenced in Names.
    std::vector<Collider*> results{nullptr, nullptr, nullptr};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({6, 0, 0}, 0.1f, results), 1);
    EXPECT_EQ(Names(results), (std::vector<std::string>{"Far"}));
}

TEST_F(QueryTest, QueriesSeeObjectsWhereTheyAreNowAndOnlyWhileTheyAreActive) {
    GameObject* nearBox = GameObject::Find("Near");
    nearBox->transform()->SetPosition({3, 10, 0}); // moved this frame, no physics step since
    RaycastHit hit;
    ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {10, 0, 0}, hit, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject()->name, "Far");
    // Fog is ignored and Near is out of the way, so with Far off the line has nothing left to hit.
    GameObject::Find("Far")->SetActive(false);
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {10, 0, 0}, QueryTriggerInteraction::Ignore));
}

} // namespace
} // namespace PhysicsTests
