/*
 * Registers SphereCollider and its radius field with the type registry during static
 * initialisation, and sends radius changes through SetShapeValue instead of assigning the field
 * directly.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/content/TypeRegistry.h"

namespace Engine {

// The header befriends this struct, which lets it take the address of the private radius_.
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
    SetShapeValue(radius_, radius);
}

} // namespace Engine
