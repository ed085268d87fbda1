#include "engine/physics/BoxCollider.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace Engine {

namespace {
const auto g_registration = TypeRegistry::Component<BoxCollider>("BoxCollider")
                                .Inherits<Collider>()
                                .Field("size", &BoxCollider::size);
}

PhysicsShape BoxCollider::WorldShape() const {
    const Transform* t = transform();
    Vector3 s = t->lossyScale();
    Vector3 half{size.x * std::fabs(s.x) * 0.5f, size.y * std::fabs(s.y) * 0.5f,
                 size.z * std::fabs(s.z) * 0.5f};
    return PhysicsShape::Box(t->TransformPoint(center), t->rotation(), half);
}

} // namespace Engine
