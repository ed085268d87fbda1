#pragma once
// A character whose model the movement drives: it hands over the model's animation controller.
namespace Engine {
class Animator;
}

namespace Ostrel::Character {

class ICharacter {
public:
    virtual ~ICharacter() = default;
    // The model's animation controller; null when the character has none.
    virtual Engine::Animator* Animator() const = 0;
};

} // namespace Ostrel::Character
