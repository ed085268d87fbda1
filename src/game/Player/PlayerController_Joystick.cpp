/*
 * Each frame, reads the stick, turns its input by the main camera's yaw and writes the result to
 * the sibling movement component, which does the moving.
 */
#include "Player/PlayerController_Joystick.h"

#include "Character/CharacterMovement.h"
#include "GameShell/GameManager.h"
#include "Joystick/Joystick.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/visuals/Camera.h"

namespace Ostrel {

void PlayerController_Joystick::Awake() {
    characterMovement = GetComponent<Character::CharacterMovement>();
}

void PlayerController_Joystick::Update() {
    // Before the start (and while paused) the character keeps the vector it had.
    if (GameManager* manager = GameManager::Instance();
        manager && manager->GameState() != GameManager::GameStates::Started)
        return;
    Character::CharacterMovement* movement = characterMovement.Get();
    const Joystick* stick = joystick.Get();
    if (!movement || !stick) return;
    // Stick up becomes forward, z, and y stays 0. Turning by yaw alone keeps the vector level
    // however far the camera tilts; with no main camera the yaw is 0 and the input passes
    // unturned.
    const Engine::Vector3 input{stick->GetInputHorizontal(), 0, stick->GetInputVertical()};
    const Engine::Camera* camera = Engine::Camera::main();
    const float yaw = camera ? camera->transform()->eulerAngles().y : 0.0f;
    movement->movementVector = Engine::Quaternion::Euler(0, yaw, 0) * input;
}

void PlayerController_Joystick::EnableJoystick(bool enable) {
    Joystick* stick = joystick.Get();
    if (!stick) return;
    stick->gameObject()->SetActive(enable);
    if (!enable) {
        // Update reads the stick even while its object is inactive, so without this release the
        // last input would keep steering.
        Engine::PointerEventData release;
        stick->OnPointerUp(release);
    }
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<PlayerController_Joystick>("PlayerController_Joystick")
        .Field("joystick", &PlayerController_Joystick::joystick);
}

} // namespace Ostrel
