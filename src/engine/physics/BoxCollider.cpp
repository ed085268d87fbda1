#include "engine/physics/BoxCollider.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace Engine {

struct BoxColliderFields {
    static auto Register() {
        return TypeRegistry::Component<BoxCollider>("BoxCollider")
            .Inherits<Collider>()
            .Field("size", &BoxCollider::size_);
    }
};

namespace {
const auto g_registration = BoxColliderFields::Register();
}

void BoxCollider::SetSize(Vector3 size) {
    if (size == size_) return;
    size_ = size;
    ShapeChanged();
}

PhysicsShape BoxCollider::WorldShape() const {
    const Transform* t = transform();
    Vector3 s = t->lossyScale();
    Vector3 half{size_.x * std::fabs(s.x) * 0.5f, size_.y * std::fabs(s.y) * 0.5f,
                 size_.z * std::fabs(s.z) * 0.5f};
    return PhysicsShape::Box(t->TransformPoint(center()), t->rotation(), half);
}

} // namespace Engine
