#pragma once
// One state of a StateMachine<T>, acting for its owner. The machine calls Enter, Update and Exit; the trigger
// hooks and Serialize are for owners that forward those to their current state themselves.
#include <string>

namespace Engine {
class Collider;
}

namespace Ostrel::StateMachine {

template <typename T> class State {
public:
    explicit State(T& stateOwner) : owner(stateOwner) {}
    virtual ~State() = default;

    virtual void Enter() = 0;
    virtual void Update() = 0; // once a frame while current
    virtual void Exit() = 0;
    virtual void OnTriggerEnter(Engine::Collider& other) = 0;
    virtual void OnTriggerStay(Engine::Collider& other) = 0;
    virtual void OnTriggerExit(Engine::Collider& other) = 0;
    virtual std::string Serialize() = 0;

protected:
    T& owner;
};

} // namespace Ostrel::StateMachine
