#include "engine/physics/CapsuleCollider.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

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

PhysicsShape UprightCapsule(const Transform& transform, Vector3 center, float radius, float height) {
    Vector3 s = transform.lossyScale();
    float r = radius * std::max(std::fabs(s.x), std::fabs(s.z));
    return PhysicsShape::Capsule(transform.TransformPoint(center), r, height * std::fabs(s.y));
}

PhysicsShape CapsuleCollider::WorldShape() const {
    return UprightCapsule(*transform(), center(), radius_, height_);
}

} // namespace Engine
