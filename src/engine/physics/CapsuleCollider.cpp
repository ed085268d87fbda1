/*
 * Registers the capsule's radius and height on top of the inherited Collider fields. The
 * registration sits in a struct that the class befriends, because both members are private; the
 * setters go through SetShapeValue.
 */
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
    SetShapeValue(radius_, radius);
}

void CapsuleCollider::SetHeight(float height) {
    SetShapeValue(height_, height);
}

} // namespace Engine
