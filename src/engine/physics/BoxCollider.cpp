/*
 * Registers BoxCollider and its size on top of the inherited Collider fields, and passes size
 * changes through SetShapeValue rather than assigning them directly.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/content/TypeRegistry.h"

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
    SetShapeValue(size_, size);
}

} // namespace Engine
