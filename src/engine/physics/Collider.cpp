/*
 * Turns a collider's own values and its transform into a world-space shape, and keeps the physics
 * world informed of changes. Setters store a value and mark the collider's slot, so the world
 * reads it again at its next step instead of at once. Point queries go through a cached shape that
 * is rebuilt when a version number differs. Enabling looks up the body and joins the world; until
 * then the slot index is negative and setters only store.
 */
#include "engine/physics/Collider.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// Content and clones write the fields directly; both do it before the collider is enabled, and joining the
// world reads everything.
struct ColliderFields {
    static auto Register() {
        return TypeRegistry::Abstract<Collider>("Collider")
            .Field("isTrigger", &Collider::isTrigger_)
            .Field("center", &Collider::center_)
            .Field("triggerFilterTag", &Collider::triggerFilterTag_);
    }
};

namespace {
const auto g_registration = ColliderFields::Register();
}

Collider::Collider() {
    SetReceivesUpdates(false);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    MarkForWorld();
}

void Collider::SetCenter(Vector3 center) {
    SetShapeValue(center_, center);
}

void Collider::SetTriggerFilterTag(std::string tag) {
    if (tag == triggerFilterTag_) return;
    triggerFilterTag_ = std::move(tag);
    // The tag has no effect on the shape, so the slot's filter is updated directly, with no new
    // read of the collider.
    if (worldIndex_ >= 0) PhysicsWorld::Get().SetFiltered(worldIndex_, !triggerFilterTag_.empty());
}

void Collider::ShapeChanged() {
    // Counted even outside the world, because the cached shape is checked against this number.
    ++shapeVersion_;
    MarkForWorld();
}

void Collider::MarkForWorld() {
    if (worldIndex_ >= 0) PhysicsWorld::Get().MarkChanged(worldIndex_);
}

PhysicsShape LocalShape::InWorld(const Transform& t) const {
    Vector3 at, s;
    Quaternion rotation;
    t.WorldFrame(center, at, rotation, s);
    switch (kind) {
    case ShapeKind::Box: {
        const Vector3 half{values.x * std::fabs(s.x) * 0.5f, values.y * std::fabs(s.y) * 0.5f,
                           values.z * std::fabs(s.z) * 0.5f};
        return PhysicsShape::Box(at, rotation, half);
    }
    case ShapeKind::Sphere: {
        // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at scale
        // (1, -3, 2) gives 1.5.
        const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        return PhysicsShape::Sphere(at, values.x * scale);
    }
    case ShapeKind::Capsule:
        break;
    }
    // The rotation is not passed on, so the capsule stays upright. Radius 0.5 and height 2 at
    // scale (1, 3, 2) give radius 1 and height 6.
    const float r = values.x * std::max(std::fabs(s.x), std::fabs(s.z));
    return PhysicsShape::Capsule(at, r, values.y * std::fabs(s.y));
}

PhysicsShape Collider::WorldShape() const {
    return Local().InWorld(*transform());
}

Vector3 Collider::ClosestPoint(Vector3 worldPoint) const {
    return ShapeMath::ClosestPoint(CachedWorldShape(), worldPoint);
}

const PhysicsShape& Collider::CachedWorldShape(bool& changed) const {
    const std::uint64_t version = transform()->chainVersion();
    changed = version != cachedVersion_ || shapeVersion_ != cachedShapeVersion_;
    if (!changed) return cachedShape_;
    cachedShape_ = WorldShape();
    cachedVersion_ = version;
    cachedShapeVersion_ = shapeVersion_;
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
    // Cleared after the removal, since exit calls sent from there still read the attached body.
    body_.Reset();
}

} // namespace Engine
