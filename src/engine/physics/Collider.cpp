#include "engine/physics/Collider.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

namespace {
const auto g_registration = TypeRegistry::Abstract<Collider>("Collider")
                                .Field("isTrigger", &Collider::isTrigger)
                                .Field("center", &Collider::center)
                                .Field("triggerFilterTag", &Collider::triggerFilterTag);
}

Collider::Collider() {
    SetReceivesUpdates(false);
}

Vector3 Collider::ClosestPoint(Vector3 worldPoint) const {
    return ShapeMath::ClosestPoint(CachedWorldShape(), worldPoint);
}

const PhysicsShape& Collider::CachedWorldShape(bool& changed) const {
    const std::uint64_t version = transform()->chainVersion();
    Vector3 values;
    const bool cacheable = ShapeValues(values);
    changed =
        !cacheable || version != cachedVersion_ || !(center == cachedCenter_) || !(values == cachedValues_);
    if (!changed) return cachedShape_;
    cachedShape_ = WorldShape();
    cachedVersion_ = cacheable ? version : 0;
    cachedCenter_ = center;
    cachedValues_ = values;
    return cachedShape_;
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
