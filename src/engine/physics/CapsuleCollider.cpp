#include "engine/physics/CapsuleCollider.h"

#include "engine/content/TypeRegistry.h"

namespace Engine {

struct CapsuleColliderFields {
    static auto Register() {
        return TypeRegistry::Component<CapsuleCollider>("CapsuleCollider")
            .Inherits<Collider>()
            .Field("radius", &CapsuleCollider::radius_)
            .Field("height", &CapsuleCollider::height_);
    }
};

namespace {
const auto g_registration = CapsuleColliderFields::Register();
}

void CapsuleCollider::SetRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (height == height_) return;
    height_ = height;
    ShapeChanged();
}

} // namespace Engine
