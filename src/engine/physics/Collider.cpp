#include "engine/physics/Collider.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

namespace {
const auto g_registration = TypeRegistry::Abstract<Collider>("Collider")
                                .Field("isTrigger", &Collider::isTrigger)
                                .Field("center", &Collider::center);
}

Collider::Collider() {
    SetReceivesUpdates(false);
}

Vector3 Collider::ClosestPoint(Vector3 worldPoint) const {
    return ShapeMath::ClosestPoint(WorldShape(), worldPoint);
}

void Collider::OnEnable() {
    Rigidbody* body = GetComponent<Rigidbody>();
    body_ = body && body->isActiveAndEnabled() ? body : nullptr;
    PhysicsWorld::Get().AddCollider(*this);
}

void Collider::OnDisable() {
    // Still enabled here means the object was deactivated or is being destroyed: those end contacts with
    // exits.
    PhysicsWorld::Get().RemoveCollider(*this, enabled());
    body_.Reset();
}

} // namespace Engine
