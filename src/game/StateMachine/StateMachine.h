#pragma once
// A state machine keyed by state type: at most one state object per concrete type, and ChangeState<TState>()
// switches to the one registered for TState.
#include "StateMachine/State.h"

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

namespace Ostrel::StateMachine {

template <typename T> class StateMachine {
public:
    explicit StateMachine(T& machineOwner) : owner(machineOwner) {}

    // Raised with the new state after it has been entered.
    Engine::Event<State<T>&> OnStateChanged;

    // Registers the state under its concrete type, replacing an earlier state of the same type. A replaced
    // state that is current stays current (and alive) until the next change.
    void AddState(std::unique_ptr<State<T>> state) {
        if (!state) return;
        const std::type_index type(typeid(*state));
        states_[type] = std::move(state);
    }

    // Exits the current state, then enters the one registered for TState. When none is, logs an error and
    // leaves the exited state current.
    template <typename TState> void ChangeState() {
        static_assert(std::is_base_of_v<State<T>, TState>, "TState must be a State of this machine's owner");
        if (currentState_) currentState_->Exit();
        auto found = states_.find(std::type_index(typeid(TState)));
        if (found == states_.end()) {
            Engine::Log::Error("State " + Engine::TypeNameOf<TState>() + " not found in state machine.");
            return;
        }
        currentState_ = found->second;
        currentState_->Enter();
        // Enter may itself have changed state: announce whichever is current now, kept alive for the raise.
        std::shared_ptr<State<T>> current = currentState_;
        OnStateChanged.Raise(*current);
    }

    // Once a frame, from the owner.
    void Update() {
        if (currentState_) currentState_->Update();
    }

    // Null before the first successful change.
    State<T>* GetCurrentState() const { return currentState_.get(); }

protected:
    T& owner;

private:
    std::unordered_map<std::type_index, std::shared_ptr<State<T>>> states_;
    std::shared_ptr<State<T>> currentState_;
};

} // namespace Ostrel::StateMachine
