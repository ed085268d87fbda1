#pragma once
// Follow3DObject: keeps a screen widget over a world object (the world ad-reward offer), at the object's
// screen point plus twice the editor-set offset. Placed after the frame's updates, where the follow camera
// (created before it) has moved, so that it does not trail the view by a frame.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/WorldPositionCache.h"
#include "engine/math/Vector.h"

class Follow3DObject : public Engine::Component {
public:
    // Editor-set.
    Engine::Ref<Engine::Transform> targetObject;
    // Screen units; it counts twice.
    Engine::Vector3 offset;

    // Ignores none.
    void SetFollowTarget(Engine::Transform* target);

    void LateUpdate() override;

private:
    // Most targets and widgets stand still from frame to frame.
    Engine::WorldPositionCache targetPosition_, selfPosition_;
};
