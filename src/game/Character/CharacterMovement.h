#pragma once
// CharacterMovement: moves a character through the collision-aware character controller on its object. Each
// frame it applies the movement vector that the joystick controller writes, turns the character to face where
// it goes, applies gravity, and writes the movement animation float, which reads exactly 0 whenever the
// character is not moving (the rest of the game tells "standing still" by it). The character neither moves
// nor falls for its first second; the animation float follows the stick from the start.
#include "Character/ICharacter.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <string>

namespace Engine {
class Animator;
class CharacterController;
} // namespace Engine

namespace Ostrel::Character {

class CharacterMovement : public Engine::Component {
public:
    // Editor-set: the object whose ICharacter gives the animator.
    Engine::Ref<Engine::GameObject> characterReference;
    // Editor-set: the animator float written.
    std::string movementAnimationKey = "MoveSpeed";
    // Editor-set: vertical acceleration, units per second squared.
    float gravityValue = -9.81f;
    // Units per second; the player sets it (its walking speed, doubled on the hoverboard).
    float moveSpeed = 0;
    // Written each frame by the joystick controller; not normalised.
    Engine::Vector3 movementVector;

    // Below this length the vector counts as no input.
    static constexpr float kMovingThreshold = 0.005f;
    static constexpr float kReadyDelay = 1.0f;

    // False until kReadyDelay seconds of game time after creation.
    bool IsReady = false;
    // Only the vertical component changes (gravity).
    Engine::Vector3 velocity;
    // The controller's grounded flag of the last frame.
    bool groundedPlayer = false;

    Engine::Ref<ICharacter> character;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::CharacterController> controller;

    bool IsMoving() const { return movementVector.Magnitude() > kMovingThreshold; }

    Engine::Vector3 GetMovementVector() const { return movementVector; }
    void SetMovementVector(Engine::Vector3 vector) { movementVector = vector; }
    void SetMovementInput(float horizontal, float vertical) { movementVector = {horizontal, 0, vertical}; }
    void SetMoveSpeed(float speed) { moveSpeed = speed; }

    void Awake() override;
    void Update() override;

    void MoveCharacter();
    void HandleAnimation();

private:
    Engine::Task<void> BecomeReady();
};

} // namespace Ostrel::Character
