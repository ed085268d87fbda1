/*
 * Drives the character in two steps per frame: first the movement through the controller, then the
 * animation float. Awake looks up the controller on its own object and the animator through the
 * referenced character, and starts the delay that sets IsReady. That flag holds back the movement
 * only.
 */
#include "Character/CharacterMovement.h"

#include "engine/async/Async.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/visuals/Animator.h"

namespace Ostrel::Character {

void CharacterMovement::Awake() {
    controller = GetComponent<Engine::CharacterController>();
    if (Engine::GameObject* reference = characterReference.Get()) {
        if (ICharacter* found = reference->GetComponent<ICharacter>()) {
            character = found;
            animator = found->Animator();
        }
    }
    BecomeReady().Forget();
}

Engine::Task<void> CharacterMovement::BecomeReady() {
    // Waited on the frame loop from the start: a hop through a worker thread first would change nothing that
    // can be seen, and a task parked on its way back when the runtime is reset would never be released.
    co_await Engine::Async::Delay(kReadyDelay);
    IsReady = true;
}

void CharacterMovement::Update() {
    MoveCharacter();
    HandleAnimation();
}

void CharacterMovement::MoveCharacter() {
    if (!IsReady) return;
    Engine::CharacterController* body = controller.Get();
    if (!body) return;
    const float dt = Engine::Time::DeltaTime();

    groundedPlayer = body->isGrounded();
    // Without this the falling speed would go on growing while the character stands. Gravity is
    // still added below, so a grounded character is pressed down a little each frame: at gravity
    // -9.81 and a frame of 0.02 s, velocity.y is -0.1962.
    if (groundedPlayer && velocity.y < 0) velocity.y = 0;

    body->Move(movementVector * moveSpeed * dt);
    // With almost no input there is no usable direction to look in, so the last facing is kept.
    if (IsMoving())
        transform()->SetRotation(Engine::Quaternion::LookRotation(movementVector, Engine::Vector3::Up()));

    velocity.y += gravityValue * dt;
    body->Move(velocity * dt);
}

void CharacterMovement::HandleAnimation() {
    Engine::Animator* model = animator.Get();
    if (!model || movementAnimationKey.empty()) return;
    // The value is the real speed: a vector of length 0.5 at moveSpeed 4 writes 2. Below the
    // threshold an exact 0 is written instead of a tiny number, and only if the float is not 0
    // already.
    if (IsMoving())
        model->SetFloat(movementAnimationKey, movementVector.Magnitude() * moveSpeed);
    else if (model->GetFloat(movementAnimationKey) != 0.0f)
        model->SetFloat(movementAnimationKey, 0.0f);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<CharacterMovement>("CharacterMovement")
                                .Field("characterReference", &CharacterMovement::characterReference)
                                .Field("movementAnimationKey", &CharacterMovement::movementAnimationKey)
                                .Field("gravityValue", &CharacterMovement::gravityValue)
                                .Field("moveSpeed", &CharacterMovement::moveSpeed);
}

} // namespace Ostrel::Character
