#pragma once
// Collider: the shape of an object for triggers, collisions, character movement and queries. Colliders join
// the physics world when they become active and enabled, and leave it when they stop being so.
//
// The values the world shape depends on are set through setters, which tell the world: it keeps each
// collider's shape and flags in its own arrays and reads a collider again only when that collider, its
// transform (or one above it) or its object's components changed. Content files and clones write the same
// values by their field names before the collider joins the world.
//
// Leaving the world: an object that is deactivated or destroyed (or a collider that is destroyed) ends its
// contacts with exit calls to both sides; a collider that is only disabled ends them silently.
#include "engine/core/Component.h"
#include "engine/physics/Shape.h"

#include <cstdint>
#include <string>

namespace Engine {

class Rigidbody;
class Transform;

// A collider's own values: its kind, its offset and its sizes (a box's size; a sphere's radius in x; an
// upright capsule's radius and height in x and y). With a transform, they give the world shape.
struct LocalShape {
    ShapeKind kind = ShapeKind::Box;
    Vector3 center, values;
    PhysicsShape InWorld(const Transform& transform) const;
};

class Collider : public Component {
public:
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Offset of the shape from the object's origin, in the object's local space.
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);
    // When set, trigger contacts are made only with objects of this tag (a bill that only the player picks
    // up is then neither tested against nor sent to the volumes it lies in). Solid contacts are not filtered.
    // A contact that a new filter or tag leaves out ends at the next step; a pair that it lets in is tested
    // once either side moves.
    const std::string& triggerFilterTag() const { return triggerFilterTag_; }
    void SetTriggerFilterTag(std::string tag);

    Collider();

    // The collider's own values, which the world keeps so that a move needs no visit to the collider.
    virtual LocalShape Local() const = 0;
    // The shape in world space, from the transform as it is now.
    PhysicsShape WorldShape() const;
    // The same shape, computed again only when the transform chain or the collider's own values changed.
    // `changed` tells whether it was computed again.
    const PhysicsShape& CachedWorldShape(bool& changed) const;
    const PhysicsShape& CachedWorldShape() const {
        bool changed = false;
        return CachedWorldShape(changed);
    }
    // World-space axis-aligned bounds.
    Bounds bounds() const { return WorldShape().bounds; }
    // The point of the collider nearest to a world point (the point itself when it lies inside).
    Vector3 ClosestPoint(Vector3 worldPoint) const;
    // The physics body on the same object, when it has an active one.
    Rigidbody* attachedRigidbody() const { return body_.Get(); }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Every setter of a value that the world shape depends on calls this after the change.
    void ShapeChanged();
    // Sets one such value; a write of the value it already has changes nothing.
    template <typename T> void SetShapeValue(T& field, T value) {
        if (value == field) return;
        field = value;
        ShapeChanged();
    }

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend struct ColliderFields;
    friend struct CharacterControllerFields;
    // Tells the world that this collider must be read again at its next step.
    void MarkForWorld();

    bool isTrigger_ = false;
    Vector3 center_;
    std::string triggerFilterTag_;
    int worldIndex_ = -1; // the collider's slot in the world, -1 while it is not in it
    int contactCount_ = 0;
    Ref<Rigidbody> body_;
    std::uint32_t shapeVersion_ = 1;          // grows with every change of a value the shape depends on
    mutable std::uint64_t cachedVersion_ = 0; // 0: nothing cached
    mutable std::uint32_t cachedShapeVersion_ = 0;
    mutable PhysicsShape cachedShape_;
};

} // namespace Engine
