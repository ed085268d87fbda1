/*
 * Moves an item in one of two ways. While loose, and not a bill, it eases towards a nearby player
 * in Update; once collected, Update leaves it alone and FollowStackSlot places it in the stack.
 * Both cover a share of the remaining gap per call, so steps shrink as the gap closes.
 */
#include "WorkPlaces/CollectableObject.h"

#include "WorkPlaces/PlayerCharacter.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace Ostrel {

void CollectableObject::Update() {
    // Bills fly on their own; carried items follow their carrier.
    if (ObjectType == CollectableObjectType::Money || IsCollected) return;
    Engine::Transform* player = PlayerCharacter::GetTransform();
    if (!player) return;
    Engine::Vector3 target = player->position();
    Engine::Vector3 position = transform()->position();
    if (Engine::Vector3::Distance(position, target) >= PlayerCollectRadius) return;
    // A 0.02 s frame gives 0.02 x 5 = 0.1, a tenth of the gap; from 0.2 s up the clamp holds it at
    // 1, so a long frame lands on the player instead of overshooting.
    float fraction = std::clamp(Engine::Time::DeltaTime() * kDriftSpeed, 0.0f, 1.0f);
    transform()->SetPosition(Engine::Vector3::Lerp(position, target, fraction));
}

void CollectableObject::FollowStackSlot(Engine::Vector3 base, const Engine::Transform& carrier, size_t index,
                                        float fraction) {
    // The stack rises along world up, while OffsetFromPlayer turns with the carrier: index 2 with
    // ObjectOffset 0.5 sits 1.0 above the base before that offset.
    const Engine::Vector3 slot = base + Engine::Vector3::Up() * (static_cast<float>(index) * ObjectOffset) +
                                 carrier.forward() * OffsetFromPlayer.z +
                                 carrier.right() * OffsetFromPlayer.x + carrier.up() * OffsetFromPlayer.y;
    Engine::Transform* self = transform();
    const Engine::Vector3 position = self->position();
    self->SetPosition(position + (slot - position) * fraction);
    self->localScale = self->localScale + (ObjectSize - self->localScale) * fraction;
    // Set outright, not eased by `fraction`.
    self->SetRotation(Engine::Quaternion::LookRotation(carrier.forward(), Engine::Vector3::Up()));
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<CollectableObject>("CollectableObject")
                                .Field("IsCollected", &CollectableObject::IsCollected)
                                .Field("ObjectType", &CollectableObject::ObjectType)
                                .Field("ObjectSize", &CollectableObject::ObjectSize)
                                .Field("OffsetFromPlayer", &CollectableObject::OffsetFromPlayer)
                                .Field("ObjectOffset", &CollectableObject::ObjectOffset)
                                .Field("Value", &CollectableObject::Value)
                                .Field("PlayerCollectRadius", &CollectableObject::PlayerCollectRadius);
}

} // namespace Ostrel
