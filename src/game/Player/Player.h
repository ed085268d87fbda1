#pragma once
// The player character. So far: the one instance and its placement at a spawn point; movement, carrying and
// the worker roles come with the player work.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace Ostrel {

class Player : public Engine::Component {
public:
    // The first player; a later one leaves the first in place.
    static Player* Instance() { return s_instance.Get(); }

    // Leaves the player at `endPos`: one character-controller move there (subject to collisions), or a plain
    // move when it has no controller. `speed` is accepted for callers and does not scale the move, so the
    // player never overshoots the point.
    void MovePlayerToPosition(Engine::Vector3 endPos, float speed);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline Engine::Ref<Player> s_instance;
};

} // namespace Ostrel
