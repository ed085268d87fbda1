#include "Player/Player.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"

namespace Ostrel {

void Player::Awake() {
    if (!s_instance) s_instance = Engine::Ref<Player>(this);
}

void Player::OnDestroy() {
    if (s_instance.Get() == this) s_instance.Reset();
}

void Player::MovePlayerToPosition(Engine::Vector3 endPos, float /*speed*/) {
    Engine::Vector3 delta = endPos - transform()->position();
    if (auto* controller = GetComponent<Engine::CharacterController>(); controller && controller->enabled())
        controller->Move(delta);
    else
        transform()->SetPosition(endPos);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<Player>("Player");
}

} // namespace Ostrel
