#include "engine/physics/SphereCollider.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
const auto g_registration = TypeRegistry::Component<SphereCollider>("SphereCollider")
                                .Inherits<Collider>()
                                .Field("radius", &SphereCollider::radius);
}

PhysicsShape SphereCollider::WorldShape() const {
    const Transform* t = transform();
    Vector3 s = t->lossyScale();
    float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return PhysicsShape::Sphere(t->TransformPoint(center), radius * scale);
}

} // namespace Engine
