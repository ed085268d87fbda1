/*
 * Keeps the registered player in one static reference and answers position and identity questions
 * from it, comparing game objects rather than components.
 */
#include "WorkPlaces/PlayerCharacter.h"

#include "engine/core/GameObject.h"

namespace Ostrel {

void PlayerCharacter::Register(Engine::Component* player) {
    current_ = player;
}

void PlayerCharacter::Unregister(const Engine::Component* player) {
    // A late leave by a former player must not clear its successor.
    if (current_.Get() == player) current_.Reset();
}

Engine::Transform* PlayerCharacter::GetTransform() {
    Engine::Component* player = current_.Get();
    return player ? player->transform() : nullptr;
}

bool PlayerCharacter::Is(const IWorker* worker) {
    Engine::Component* player = current_.Get();
    return worker && player && worker->WorkerObject() == player->gameObject();
}

} // namespace Ostrel
