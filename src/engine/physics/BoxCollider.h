#pragma once
// A box, oriented and scaled by its object's transform (rotation and lossy scale).
#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider : public Collider {
public:
    Vector3 size{1, 1, 1}; // in the object's local space

    PhysicsShape WorldShape() const override;

protected:
    bool ShapeValues(Vector3& values) const override {
        values = size;
        return true;
    }
};

} // namespace Engine
