#include "engine/physics/SphereCollider.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

struct SphereColliderFields {
    static auto Register() {
        return TypeRegistry::Component<SphereCollider>("SphereCollider")
            .Inherits<Collider>()
            .Field("radius", &SphereCollider::radius_);
    }
};

namespace {
const auto g_registration = SphereColliderFields::Register();
}

void SphereCollider::SetRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

PhysicsShape SphereCollider::WorldShape() const {
    const Transform* t = transform();
    Vector3 s = t->lossyScale();
    float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return PhysicsShape::Sphere(t->TransformPoint(center()), radius_ * scale);
}

} // namespace Engine
