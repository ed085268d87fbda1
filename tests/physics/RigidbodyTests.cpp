/*
 * Drops bodies onto solids and checks which contact calls arrive, where the body comes to rest and
 * what keeps it from moving. A floor with its top at y = 0 is built before each test, so a body
 * resting on it has a height equal to its half height or radius. Landing tests step until the
 * first recorded collision, then read the recorders, the log and the transform. Tests that run a
 * table reset the world for each case and must then build the floor again.
 */
#include "PhysicsFixture.h"

#include <algorithm>

using namespace Engine;
using Strings = std::vector<std::string>;

namespace PhysicsTests {
namespace {

class RigidbodyTest : public PhysicsTest {
public:
    void SetUp() override {
        PhysicsTest::SetUp();
        BuildScene();
    }
    void BuildScene() { floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20}); } // top at y = 0
    // Steps until `object` has had a collision call, at most `limit` steps; false if it never came.
    bool StepUntilHit(GameObject* object, int limit = 200) {
        for (int i = 0; i < limit; ++i) {
            FixedStep();
            if (!RecorderOf(object)->collisions.empty()) return true;
        }
        return false;
    }
    float Height(GameObject* go) const { return go->transform()->position().y; }
    // Replaced by each BuildScene; after ResetWorld the old pointer must not be used until then.
    GameObject* floor = nullptr;
};

TEST_F(RigidbodyTest, AFallingBodyLandsAndBothSidesGetTheCollision) {
    auto* bill = Box("Bill", {0, 2, 0}, {0.5f, 0.1f, 0.25f});
    bill->AddComponent<Rigidbody>();
    ASSERT_TRUE(StepUntilHit(bill));
    EXPECT_EQ(Take(), (Strings{"Floor hit-enter Bill", "Bill hit-enter Floor"}));

    // This reference points into a vector that grows with each stay call, so it is used only
    // before the further steps below.
    const Collision& onBill = RecorderOf(bill)->collisions.front();
    EXPECT_EQ(onBill.collider, floor->GetComponent<Collider>());
    EXPECT_EQ(onBill.gameObject(), floor);
    EXPECT_EQ(onBill.rigidbody, nullptr);
    EXPECT_NEAR(onBill.point.y, 0, 1e-3f);
    EXPECT_NEAR(onBill.normal.y, 1, 1e-4f);
    // Relative velocity is the other side's minus the receiver's: 0 - (-6) = +6 for the bill, and
    // -6 for the floor. The normal likewise points towards the receiver.
    EXPECT_GT(onBill.relativeVelocity.y, 5.0f) << "the floor rises towards the bill at about 6 per second";

    const Collision& onFloor = RecorderOf(floor)->collisions.front();
    EXPECT_EQ(onFloor.collider, bill->GetComponent<Collider>());
    EXPECT_EQ(onFloor.rigidbody, bill->GetComponent<Rigidbody>());
    EXPECT_NEAR(onFloor.normal.y, -1, 1e-4f);
    EXPECT_FLOAT_EQ(onFloor.relativeVelocity.y, -onBill.relativeVelocity.y);

    FixedSteps(10);
    EXPECT_EQ(Count(Take(), "Bill hit-stay Floor"), 10) << "a resting body keeps its contact";
    EXPECT_NEAR(Height(bill), 0.05f, 0.011f);
    EXPECT_NEAR(bill->GetComponent<Rigidbody>()->velocity.Magnitude(), 0, 0.2f);
}

TEST_F(RigidbodyTest, RemovingTheBodyOnLandingEndsTheCollisionAndTheFall) {
    auto* bill = Box("Bill", {0, 2, 0}, {0.5f, 0.1f, 0.25f});
    auto* body = bill->AddComponent<Rigidbody>();
    RecorderOf(bill)->onCollisionEnter = [bill, body](const Collision&) {
        // Changes the contact from within its own enter call: the body goes and the collider
        // becomes a trigger, yet each side must still get exactly one closing exit.
        Object::Destroy(body);
        bill->GetComponent<BoxCollider>()->SetIsTrigger(true);
    };
    ASSERT_TRUE(StepUntilHit(bill));
    // Drops the landing step's calls, so the exits counted below must come from later steps.
    Take();
    const float landed = Height(bill);
    FixedSteps(20);
    Strings log = Take();
    EXPECT_EQ(Count(log, "Bill hit-exit Floor"), 1);
    EXPECT_EQ(Count(log, "Floor hit-exit Bill"), 1);
    EXPECT_EQ(Count(log, "Bill hit-stay Floor"), 0);
    EXPECT_FLOAT_EQ(Height(bill), landed);
    EXPECT_EQ(bill->GetComponent<Rigidbody>(), nullptr);
}

TEST_F(RigidbodyTest, ABodyAddedAndRemovedAtRunTimeStartsAndStopsFalling) {
    auto* crate = Box("Crate", {0, 3, 0}, {1, 1, 1});
    FixedSteps(5);
    EXPECT_FLOAT_EQ(Height(crate), 3);

    auto* body = crate->AddComponent<Rigidbody>();
    FixedSteps(5);
    EXPECT_LT(Height(crate), 3);

    Object::Destroy(body);
    FixedStep(); // the body goes at the end of this frame
    const float stopped = Height(crate);
    FixedSteps(5);
    EXPECT_FLOAT_EQ(Height(crate), stopped);

    crate->AddComponent<Rigidbody>();
    ASSERT_TRUE(StepUntilHit(crate));
    EXPECT_NEAR(Height(crate), 0.5f, 0.011f);
}

TEST_F(RigidbodyTest, BodiesRestOnEveryKindOfSolidCollider) {
    struct Case {
        const char* what;
        std::function<void(RigidbodyTest&)> surface; // with its top at y = 0, under x = z = 0
    };
    const std::vector<Case> cases = {
        {"floor box", [](RigidbodyTest&) {}},
        {"turned floor box",
         [](RigidbodyTest& t) {
             t.floor->transform()->SetEulerAngles({0, 45, 0});
         }},
        {"sphere",
         [](RigidbodyTest& t) {
             // The floor's top is also at y = 0 and could hold up the coin even if the surface
             // under test did not.
             t.floor->SetActive(false);
             t.Sphere("Ball", {0, -1, 0}, 1);
         }},
        {"capsule",
         [](RigidbodyTest& t) {
             t.floor->SetActive(false);
             t.Object("Pillar", {0, -1, 0})->AddComponent<CapsuleCollider>();
         }},
        {"character controller",
         [](RigidbodyTest& t) {
             t.floor->SetActive(false);
             // The centre lies at -2 + 1 = -1, so a half height of 1 puts the top at 0.
             t.Object("Player", {0, -2, 0})->AddComponent<CharacterController>()->SetCenter({0, 1, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetWorld();
        BuildScene();
        c.surface(*this);
        auto* coin = Sphere("Coin", {0, 2, 0}, 0.25f);
        coin->AddComponent<Rigidbody>();
        ASSERT_TRUE(StepUntilHit(coin));
        FixedSteps(30);
        EXPECT_NEAR(Height(coin), 0.25f, 0.011f);
        EXPECT_NEAR(coin->transform()->position().x, 0, 1e-3f);
    }
}

TEST_F(RigidbodyTest, KinematicWeightlessAndSleepingBodiesStayPut) {
    struct Case {
        const char* what;
        std::function<void(Rigidbody&)> set;
    };
    const std::vector<Case> cases = {
        {"kinematic", [](Rigidbody& b) { b.isKinematic = true; }},
        {"without gravity", [](Rigidbody& b) { b.useGravity = false; }},
        {"asleep", [](Rigidbody& b) { b.Sleep(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetWorld();
        BuildScene();
        auto* crate = Box("Crate", {0, 3, 0}, {1, 1, 1});
        auto* body = crate->AddComponent<Rigidbody>();
        // Set before the first step, so not even one step of falling is allowed. The crate's
        // underside is at 2.5, so the floor plays no part.
        c.set(*body);
        FixedSteps(10);
        EXPECT_FLOAT_EQ(Height(crate), 3);
    }
}

TEST_F(RigidbodyTest, ASleepingBodyWakesWhenGivenAVelocity) {
    auto* crate = Box("Crate", {0, 3, 0}, {1, 1, 1});
    auto* body = crate->AddComponent<Rigidbody>();
    body->Sleep();
    FixedSteps(3);
    EXPECT_TRUE(body->IsSleeping());
    // No wake call is made: the new velocity alone must end the sleep, and gravity must act again,
    // hence the check on height as well as on x.
    body->velocity = {1, 0, 0};
    FixedSteps(3);
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_GT(crate->transform()->position().x, 0);
    EXPECT_LT(Height(crate), 3);
}

} // namespace
} // namespace PhysicsTests
