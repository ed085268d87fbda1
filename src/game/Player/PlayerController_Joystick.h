#pragma once
// PlayerController_Joystick: turns the on-screen joystick's input into the movement vector of the character
// movement on the same object, relative to the main camera's heading. While a game manager exists whose game
// state is not Started, it leaves the vector as it was.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Joystick;

namespace Ostrel {

namespace Character {
class CharacterMovement;
}

class PlayerController_Joystick : public Engine::Component {
public:
    // Editor-set.
    Engine::Ref<Joystick> joystick;

    Engine::Ref<Character::CharacterMovement> characterMovement;

    void Awake() override;
    void Update() override;

    // Shows or hides the joystick's object; hiding also releases it (its input goes back to zero).
    void EnableJoystick(bool enable);
};

} // namespace Ostrel
