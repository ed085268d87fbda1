/*
 * Moves a capsule-shaped character through small box scenes and checks where it stops, what it
 * reports as touched and that it ends in no solid collider. The fixture builds a floor and a
 * player. A test then adds obstacles, calls Move and reads the position and flags straight
 * afterwards. Expected stops come from geometry: an obstacle's near face less the capsule's radius
 * of 0.5.
 */
#include "PhysicsFixture.h"

#include <cmath>

using namespace Engine;

namespace PhysicsTests {
namespace {

class CharacterControllerTest : public PhysicsTest {
public:
    void SetUp() override {
        PhysicsTest::SetUp();
        BuildScene();
    }
    // Sets both pointers anew, so a test can call it again after ResetWorld to start from a fresh
    // floor and player.
    void BuildScene() {
        Box("Floor", {0, -0.5f, 0}, {40, 1, 40}); // top at y = 0
        player = Object("Player", {0, 0, 0});
        controller = player->AddComponent<CharacterController>();
        controller->SetCenter({0, 1, 0}); // the capsule stands on the object's origin
    }
    Vector3 Position() const { return player->transform()->position(); }
    // How deep the capsule is in the deepest solid collider (0 or less: in none).
    float DeepestOverlap() const {
        // Starts far below zero so that a gap, which gives a negative depth, still counts; with no
        // solid collider this value itself comes back.
        float deepest = -1e9f;
        PhysicsWorld& world = PhysicsWorld::Get();
        for (size_t i = 0; i < world.ColliderCount(); ++i) {
            Collider* c = world.ColliderAt(i);
            // The controller is in the world's list too and would report its full overlap with
            // itself; triggers may be overlapped freely.
            if (c == controller || c->isTrigger()) continue;
            deepest =
                std::max(deepest, ShapeMath::Penetrate(controller->WorldShape(), c->WorldShape()).depth);
        }
        return deepest;
    }
    GameObject* player = nullptr;
    CharacterController* controller = nullptr;
};

TEST_F(CharacterControllerTest, FallingWithTheCallersGravityLandsOnTheFloorAndIsGrounded) {
    player->transform()->SetPosition({0, 3, 0});
    constexpr float dt = 1.0f / 60.0f, gravity = -9.81f;
    float vy = 0;
    bool groundedInTheAir = false;
    for (int frame = 0; frame < 120; ++frame) {
        // The caller owns the fall speed. Clearing it before gravity is added leaves one frame's
        // worth, about -0.16, which keeps pressing the capsule onto the floor.
        if (controller->isGrounded() && vy < 0) vy = 0;
        vy += gravity * dt;
        controller->Move({0, vy * dt, 0});
        if (Position().y > 0.5f && controller->isGrounded()) groundedInTheAir = true;
        Frame(dt);
    }
    EXPECT_FALSE(groundedInTheAir);
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_TRUE(HasFlag(controller->collisionFlags(), CollisionFlags::Below));
    EXPECT_NEAR(Position().y, 0, 1e-3f);
    EXPECT_NEAR(vy, gravity * dt, 1e-6f) << "on the ground the fall speed restarts every frame";
}

TEST_F(CharacterControllerTest, WalkingOnTheFloorStaysGroundedAndFloatingIsNot) {
    controller->Move({0.1f, 0, 0});
    EXPECT_TRUE(controller->isGrounded());
    // Setting the position skips the sweep, and the next Move finds nothing below.
    player->transform()->SetPosition({0, 5, 0});
    controller->Move({0.1f, 0, 0});
    EXPECT_FALSE(controller->isGrounded());
    EXPECT_EQ(controller->collisionFlags(), CollisionFlags::None);
}

TEST_F(CharacterControllerTest, MovingIntoAWallSlidesAlongIt) {
    Box("Wall", {0, 1, 2}, {40, 2, 1}); // its face towards the player at z = 1.5
    for (int frame = 0; frame < 40; ++frame) {
        CollisionFlags flags = controller->Move({0.1f, -0.01f, 0.1f});
        // Ten moves of 0.1 bring z to 1.0, where the capsule touches; two more frames leave room
        // for rounding.
        if (frame >= 12) {
            EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides)) << "frame " << frame;
        }
    }
    // The blocked z motion takes nothing from x: 40 moves of 0.1 give 4.
    EXPECT_NEAR(Position().x, 4.0f, 1e-3f);
    EXPECT_NEAR(Position().z, 1.0f, 1e-3f);
    EXPECT_NEAR(Position().y, 0.0f, 1e-3f);
    EXPECT_LE(DeepestOverlap(), 1e-3f);
}

TEST_F(CharacterControllerTest, NeverEndsInsideASolidCollider) {
    struct Case {
        const char* what;
        std::function<void(CharacterControllerTest&)> arrange;
        Vector3 motion;
        std::function<void(Vector3)> check;
    };
    const std::vector<Case> cases = {
        {"fast move at a thin wall",
         [](CharacterControllerTest& t) {
             // The near face is at 2.95, so the centre stops at 2.45; checking only the end point,
             // x = 10, would miss the wall.
             t.Box("Wall", {3, 1, 0}, {0.1f, 2, 10});
         },
         {10, 0, 0},
         [](Vector3 p) { EXPECT_NEAR(p.x, 2.45f, 1e-3f); }},
        {"very long move at a wall",
         [](CharacterControllerTest& t) {
             t.Box("Wall", {5, 1, 0}, {1, 2, 10});
         },
         {1000, 0, 0},
         [](Vector3 p) { EXPECT_NEAR(p.x, 4.0f, 1e-3f); }},
        {"into a corner",
         [](CharacterControllerTest& t) {
             t.Box("WallX", {3, 1, 0}, {1, 2, 10});
             t.Box("WallZ", {0, 1, 3}, {10, 2, 1});
         },
         {5, 0, 5},
         [](Vector3 p) {
             EXPECT_NEAR(p.x, 2.0f, 1e-3f);
             EXPECT_NEAR(p.z, 2.0f, 1e-3f);
         }},
        {"placed inside a crate",
         [](CharacterControllerTest& t) {
             // The crate's left face is at -0.2, so the nearest way out puts the centre at -0.7 or
             // less, even with zero motion.
             t.Box("Crate", {0.3f, 1, 0}, {1, 1, 1});
         },
         {0, 0, 0},
         [](Vector3 p) { EXPECT_LE(p.x, -0.7f + 1e-3f); }},
        {"grown into the floor",
         [](CharacterControllerTest& t) {
             t.controller->SetHeight(4);
         }, // now reaches 1 below the floor's top
         {0, 0, 0},
         [](Vector3 p) { EXPECT_NEAR(p.y, 1.0f, 1e-3f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own world, or the walls of earlier cases would block later ones.
        ResetWorld();
        BuildScene();
        c.arrange(*this);
        controller->Move(c.motion);
        c.check(Position());
        EXPECT_LE(DeepestOverlap(), 1e-3f);
    }
}

TEST_F(CharacterControllerTest, TriggersAndWhatItCarriesDoNotBlockIt) {
    Box("Zone", {1, 1, 0}, {1, 2, 1}, true);
    auto* crate = Box("Carried Crate", {0, 0, 0}, {1, 1, 1});
    crate->transform()->SetParent(player->transform(), false);
    crate->transform()->localPosition = {0, 1, 0.6f}; // overlapping the capsule
    controller->Move({2, 0, 0});
    EXPECT_NEAR(Position().x, 2.0f, 1e-4f);
}

TEST_F(CharacterControllerTest, OtherControllersBlockIt) {
    auto* other = Object("Other", {2, 0, 0});
    other->AddComponent<CharacterController>()->SetCenter({0, 1, 0});
    controller->Move({3, 0, 0});
    // Two radii of 0.5 keep the centres 1 apart, so the move stops at 2 - 1 = 1.
    EXPECT_NEAR(Position().x, 1.0f, 1e-3f);
}

TEST_F(CharacterControllerTest, MoveOnAnInactiveControllerIsAnErrorAndDoesNothing) {
    controller->SetEnabled(false);
    EXPECT_EQ(controller->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(Position(), Vector3(0, 0, 0));
    EXPECT_TRUE(LogContains("CharacterController.Move called on inactive controller"));
}

} // namespace
} // namespace PhysicsTests
