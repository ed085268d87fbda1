#pragma once
// Money: one bill in the café, a carried item of type Money whose `Value` is its worth. It flies to the player
// (or to a target) in an arc.
#include "WorkPlaces/CollectableObject.h"

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

namespace Ostrel {

class Money : public CollectableObject {
public:
    // A flight target other than the player; none for ordinary bills.
    Engine::Ref<Engine::Transform> targetTransform;
    bool isBlasting = false;
    Engine::Vector3 blastStartPosition;
    float blastStartTime = 0;

    Money() { ObjectType = CollectableObjectType::Money; }

    bool HasTarget() const { return static_cast<bool>(targetTransform); }

    void SetValue(int value) { Value = value; }
    void SetTarget(Engine::Transform* target) { targetTransform = target; }
    void ResetTarget() { targetTransform.Reset(); }
    // Not flying, start time 0.
    void ResetBlasting();
    void ResetBlastStartPosition(Engine::Vector3 position) { blastStartPosition = position; }
};

} // namespace Ostrel
