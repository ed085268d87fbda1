/*
 * Feeds JSON scene text through the content loader and checks what reaches the physics components.
 * The first test reads field values back from the built objects and counts the registered
 * colliders; the second sets a field that its component lacks and checks that loading throws and
 * names the culprit. Both go from parsed document to root to scene, and the path passed along is
 * the place that error messages name.
 */
#include "PhysicsFixture.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"

using namespace Engine;

namespace PhysicsTests {
namespace {

TEST_F(PhysicsTest, ContentFilesDeclareEveryPhysicsComponentWithItsFields) {
    Scene* scene = Runtime::Get().CreateScene("Cafe01", 1);
    // Some objects give no position and Switched Off gives no fields, so both must be optional.
    ContentLoader::LoadScene(ContentDocument::Parse(R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
        {"name": "Pay Point", "components": [{"type": "BoxCollider",
            "fields": {"isTrigger": true, "center": [0, 1, 0], "size": [2, 2, 2]}}]},
        {"name": "Coin", "position": [0, 3, 0], "components": [
            {"type": "SphereCollider", "fields": {"radius": 0.2}},
            {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}}]},
        {"name": "Pillar", "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 3}}]},
        {"name": "Player", "components": [{"type": "CharacterController",
            "fields": {"center": [0, 1, 0], "height": 4, "radius": 0.4, "slopeLimit": 50, "skinWidth": 0.05}}]},
        {"name": "Switched Off", "components": [{"type": "BoxCollider", "enabled": false}]}
    ]})")
                                 .Root(),
                             "scenes/Cafe01", scene);

    auto* pay = GameObject::Find("Pay Point")->GetComponent<BoxCollider>();
    EXPECT_TRUE(pay->isTrigger());
    EXPECT_EQ(pay->center(), Vector3(0, 1, 0));
    EXPECT_EQ(pay->size(), Vector3(2, 2, 2));
    EXPECT_EQ(GameObject::Find("Floor")->GetComponent<BoxCollider>()->size(), Vector3(20, 1, 20));
    EXPECT_FLOAT_EQ(GameObject::Find("Coin")->GetComponent<SphereCollider>()->radius(), 0.2f);
    auto* body = GameObject::Find("Coin")->GetComponent<Rigidbody>();
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(body->useGravity);
    auto* pillar = GameObject::Find("Pillar")->GetComponent<CapsuleCollider>();
    EXPECT_FLOAT_EQ(pillar->radius(), 0.3f);
    EXPECT_FLOAT_EQ(pillar->height(), 3);
    auto* cc = GameObject::Find("Player")->GetComponent<CharacterController>();
    EXPECT_EQ(cc->center(), Vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(cc->height(), 4);
    EXPECT_FLOAT_EQ(cc->radius(), 0.4f);
    EXPECT_FLOAT_EQ(cc->slopeLimit, 50);
    EXPECT_FLOAT_EQ(cc->skinWidth, 0.05f);
    // Floor, Pay Point, Coin, Pillar and Player make five: the trigger counts, and so does the
    // character controller, which is a collider itself. Coin's Rigidbody adds nothing.
    EXPECT_EQ(PhysicsWorld::Get().ColliderCount(), 5u) << "a collider switched off in the file stays out";
}

TEST_F(PhysicsTest, AFieldThatAColliderDoesNotHaveStopsTheLoad) {
    Scene* scene = Runtime::Get().CreateScene("Bad", 2);
    try {
        ContentLoader::LoadScene(
            ContentDocument::Parse(
                R"({"objects": [{"name": "Crate", "components": [{"type": "BoxCollider", "fields": {"radius": 1}}]}]})")
                .Root(),
            "scenes/Bad", scene);
        // FAIL records the failure and returns from the test, so the checks below run only after a
        // throw.
        FAIL() << "the load went through";
    } catch (const ContentError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("scenes/Bad"), std::string::npos) << what;
        EXPECT_NE(what.find("Crate"), std::string::npos) << what;
        EXPECT_NE(what.find("radius"), std::string::npos) << what;
    }
    // A load that stops halfway must leave no Crate collider in the world, although the component
    // type itself was valid.
    EXPECT_EQ(PhysicsWorld::Get().ColliderCount(), 0u);
}

} // namespace
} // namespace PhysicsTests
