#include "engine/physics/CapsuleCollider.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
const auto g_registration = TypeRegistry::Component<CapsuleCollider>("CapsuleCollider")
                                .Inherits<Collider>()
                                .Field("radius", &CapsuleCollider::radius)
                                .Field("height", &CapsuleCollider::height);
}

PhysicsShape UprightCapsule(const Transform& transform, Vector3 center, float radius, float height) {
    Vector3 s = transform.lossyScale();
    float r = radius * std::max(std::fabs(s.x), std::fabs(s.z));
    return PhysicsShape::Capsule(transform.TransformPoint(center), r, height * std::fabs(s.y));
}

PhysicsShape CapsuleCollider::WorldShape() const {
    return UprightCapsule(*transform(), center, radius, height);
}

} // namespace Engine
