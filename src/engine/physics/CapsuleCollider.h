#pragma once
// A capsule that always stands upright in the world, whatever its object's rotation. `height` includes the
// two rounded ends; the radius scales with the larger horizontal axis of the lossy scale, the height with y.
#include "engine/physics/Collider.h"

namespace Engine {

class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);

    LocalShape Local() const override { return {ShapeKind::Capsule, center(), {radius_, height_, 0}}; }

private:
    friend struct CapsuleColliderFields;
    float radius_ = 0.5f;
    float height_ = 2.0f;
};

} // namespace Engine
