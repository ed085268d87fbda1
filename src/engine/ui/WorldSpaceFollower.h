#pragma once
// WorldSpaceFollower: keeps a widget over a world object. On a screen-space overlay canvas the widget moves
// to the object's screen point (through the camera, plus a pixel offset); a world-space canvas (or any other
// object) moves to the object's world position plus the world offset. Runs after the frame's updates and
// tweens, so the widget is where the object ends the frame.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/visuals/Camera.h"

namespace Engine {

class WorldSpaceFollower : public Component {
public:
    Ref<Transform> target;
    Vector3 worldOffset;
    Vector2 screenOffset; // pixels, overlay widgets only
    Ref<Camera> camera;   // none: the main camera

    WorldSpaceFollower() = default;

    void SetTarget(Transform* newTarget) { target = newTarget; }
    // Moves the widget now. Does nothing without a target, or on an overlay canvas without a camera.
    void Follow();

    void LateUpdate() override { Follow(); }
};

} // namespace Engine
