/*
 * Drives CharacterMovement by writing its movementVector directly, with no stick involved. Cases
 * that test steering first wait until IsReady is set, then run frames and read the player's
 * position, its facing and the MoveSpeed value the animation gets. The floor's top lies at y = 0,
 * and the normal speed is 5 units a second.
 */
#include "CharacterFixture.h"

#include "engine/core/Time.h"

#include <cmath>

namespace CharacterTests {
namespace {

using Engine::Vector3;

using CharacterMovementTest = CharacterFixture;

TEST_F(CharacterMovementTest, TheFirstSecondNeitherMovesNorFallsButTheAnimationFollowsTheStick) {
    MakePlayer({0, 3, 0});
    movement->movementVector = {1, 0, 0};
    RunSeconds(0.5);
    EXPECT_FALSE(movement->IsReady);
    EXPECT_EQ(player->transform()->position(), (Vector3{0, 3, 0}));
    EXPECT_FLOAT_EQ(player->GetMoveSpeed(), 5);

    WaitUntilReady();
    RunSeconds(0.5);
    // At speed 5, half a second covers about 2.5 units, so 1.5 leaves room for the frame count.
    EXPECT_GT(player->transform()->position().x, 1.5f);
    EXPECT_LT(player->transform()->position().y, 3.0f);
}

TEST_F(CharacterMovementTest, TheAnimationFloatIsTheInputLengthTimesTheSpeedAndExactlyZeroBelowTheThreshold) {
    struct Case {
        const char* name;
        Vector3 input;
        bool hoverboard;
        float expected;
        bool moving;
    };
    // The half stick has length 0.5, from 0.3 and 0.4, so 0.5 x 5 gives 2.5. The hoverboard
    // doubles the speed, which turns a full stick into 10.
    const Case cases[] = {
        {"full stick", {0, 0, 1}, false, 5, true},
        {"full stick on the hoverboard", {0, 0, 1}, true, 10, true},
        {"half stick", {0.3f, 0, 0.4f}, false, 2.5f, true},
        {"length 0.004", {0.004f, 0, 0}, false, 0, false},
    };
    MakePlayer();
    WaitUntilReady();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->SetVehicleState(c.hoverboard);
        player->transform()->SetRotation(Engine::Quaternion::Identity());
        movement->movementVector = {1, 0, 0}; // moving first, so that the float has to come back to 0
        Frame();
        movement->movementVector = c.input;
        Frame();
        EXPECT_EQ(movement->IsMoving(), c.moving);
        EXPECT_NEAR(player->GetMoveSpeed(), c.expected, 1e-5f);
        if (!c.moving) {
            EXPECT_EQ(player->GetMoveSpeed(), 0.0f);
            // Still facing along the last real input (+x), not turned by the tiny one.
            EXPECT_NEAR(player->transform()->forward().x, 1, 1e-4f);
        }
    }
}

TEST_F(CharacterMovementTest, TheCharacterFacesWhereItGoes) {
    MakePlayer();
    WaitUntilReady();
    movement->movementVector = {-1, 0, 0};
    Frame();
    const Vector3 forward = player->transform()->forward();
    EXPECT_NEAR(forward.x, -1, 1e-4f);
    EXPECT_NEAR(forward.z, 0, 1e-4f);
}

TEST_F(CharacterMovementTest, StandingOnTheGroundTheFallSpeedNeverGrowsPastOneFrameOfGravity) {
    MakePlayer({0, 1.5f, 0});
    WaitUntilReady();
    RunSeconds(2);
    EXPECT_TRUE(movement->groundedPlayer);
    // Gravity over one 60th of a second is the most the fall speed may hold on the ground. If it
    // kept adding up, two seconds would make it 120 times as large, and the character would drop
    // hard off the next edge.
    EXPECT_GE(movement->velocity.y, movement->gravityValue * (1.0f / 60.0f) - 1e-4f);
    EXPECT_NEAR(player->transform()->position().y, 1, 0.1f);
}

TEST_F(CharacterMovementTest, WithoutACharacterReferenceNoAnimationIsWrittenAndTheCharacterStillMoves) {
    MakePlayer();
    // Both references are cleared before the movement is ready. The fixture's own animator pointer
    // still reaches the component, which shows that MoveSpeed was not written at all.
    movement->characterReference.Reset();
    movement->animator.Reset();
    WaitUntilReady();
    movement->movementVector = {0, 0, 1};
    RunSeconds(0.5);
    EXPECT_FALSE(animator->HasParameter("MoveSpeed"));
    EXPECT_GT(player->transform()->position().z, 1.5f);
}

} // namespace
} // namespace CharacterTests
