#pragma once
// A sphere; its radius grows with the largest axis of its object's lossy scale.
#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    PhysicsShape WorldShape() const override;

protected:
    bool ShapeValues(Vector3& values) const override {
        values = {radius, 0, 0};
        return true;
    }
};

} // namespace Engine
