#pragma once
// The one player character, as work places and loose items see it: its position, and whether a worker is it.
// The player component joins when it is created and leaves when it is destroyed; until one has joined there
// is no player, and every test below answers false.
#include "WorkPlaces/Callback.h"
#include "WorkPlaces/IWorker.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <type_traits>

namespace Ostrel {

class PlayerCharacter {
public:
    static void Register(Engine::Component* player);
    // Leaves only when `player` is the one registered.
    static void Unregister(const Engine::Component* player);

    // The registered player, null when none (or once it is destroyed).
    static Engine::Component* Current() { return current_.Get(); }
    static Engine::Transform* GetTransform();
    // The worker is the player character (its object is the player's object).
    static bool Is(const IWorker* worker);

private:
    static inline Engine::Ref<Engine::Component> current_;
};

// A work place's "done" callbacks report the player's work only: they run when the worker is the player
// character and stay silent for employees, who learn of their own work through their role operations.
template <class... Args>
void InvokeForPlayer(const IWorker* worker, const Callback<Args...>& callback,
                     std::type_identity_t<Args>... args) {
    if (PlayerCharacter::Is(worker)) callback.Invoke(args...);
}

} // namespace Ostrel
