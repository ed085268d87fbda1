#pragma once
// A capsule that always stands upright in the world, whatever its object's rotation. `height` includes the
// two rounded ends; the radius scales with the larger horizontal axis of the lossy scale, the height with y.
#include "engine/physics/Collider.h"

namespace Engine {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;

    PhysicsShape WorldShape() const override;

protected:
    bool ShapeValues(Vector3& values) const override {
        values = {radius, height, 0};
        return true;
    }
};

// The upright capsule of a collider with these local values on this transform.
PhysicsShape UprightCapsule(const Transform& transform, Vector3 center, float radius, float height);

} // namespace Engine
