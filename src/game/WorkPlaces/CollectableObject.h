#pragma once
// CollectableObject: a carriable item (a disc, a stock box, a coffee cup, a bill). Carriers lay their items
// out with these fields and own the items they carry; dropping an item destroys its object. A loose item
// other than a bill drifts to the player once the player comes within PlayerCollectRadius.
#include "WorkPlaces/CollectableObjectType.h"

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <cstddef>

namespace Engine {
class Transform;
}

namespace Ostrel {

class CollectableObject : public Engine::Component {
public:
    // Set when a collector picks the item up; the disc carrier clears it when it throws a disc away.
    bool IsCollected = false;
    CollectableObjectType ObjectType = CollectableObjectType::None;
    // Local scale the item grows to while carried.
    Engine::Vector3 ObjectSize{1, 1, 1};
    // Offset from the carrier's collect point, along the carrier's right, up and forward axes.
    Engine::Vector3 OffsetFromPlayer{0, 0, 0};
    // Vertical spacing of a carried stack: the item at index i sits i x ObjectOffset above the collect point.
    float ObjectOffset = 1;
    // A disc's game index (0 to 2) or a bill's amount.
    int Value = 1;
    // Distance within which a loose item drifts to the player.
    float PlayerCollectRadius = 1;

    // Share of the remaining distance covered per second of drift.
    static constexpr float kDriftSpeed = 5;

    // One step of a carried item towards its slot `index` in its carrier's stack (rising from `base`),
    // covering `fraction` of the way and of the scale change, turned along the carrier's forward.
    void FollowStackSlot(Engine::Vector3 base, const Engine::Transform& carrier, size_t index,
                         float fraction);

    void Update() override;
};

} // namespace Ostrel
