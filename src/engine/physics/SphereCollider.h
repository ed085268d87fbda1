#pragma once
// A sphere; its radius grows with the largest axis of its object's lossy scale.
#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    PhysicsShape WorldShape() const override;
};

} // namespace Engine
