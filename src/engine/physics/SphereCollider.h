#pragma once
// A sphere; its radius grows with the largest axis of its object's lossy scale.
#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

    LocalShape Local() const override { return {ShapeKind::Sphere, center(), {radius_, 0, 0}}; }

private:
    friend struct SphereColliderFields;
    float radius_ = 0.5f;
};

} // namespace Engine
