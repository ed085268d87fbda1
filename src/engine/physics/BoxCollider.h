#pragma once
// A box, oriented and scaled by its object's transform (rotation and lossy scale).
#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider : public Collider {
public:
    Vector3 size() const { return size_; } // in the object's local space
    void SetSize(Vector3 size);

    LocalShape Local() const override { return {ShapeKind::Box, center(), size_}; }

private:
    friend struct BoxColliderFields;
    Vector3 size_{1, 1, 1};
};

} // namespace Engine
