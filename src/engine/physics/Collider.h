#pragma once
// Collider: the shape of an object for triggers, collisions, character movement and queries. Colliders join
// the physics world when they become active and enabled, and leave it when they stop being so; their world
// shape is read from the transform at every physics step.
//
// Leaving the world: an object that is deactivated or destroyed (or a collider that is destroyed) ends its
// contacts with exit calls to both sides; a collider that is only disabled ends them silently.
#include "engine/core/Component.h"
#include "engine/physics/Shape.h"

namespace Engine {

class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger = false;
    Vector3 center; // offset of the shape from the object's origin, in the object's local space

    Collider();

    // The shape in world space, from the transform as it is now.
    virtual PhysicsShape WorldShape() const = 0;
    // World-space axis-aligned bounds.
    Bounds bounds() const { return WorldShape().bounds; }
    // The point of the collider nearest to a world point (the point itself when it lies inside).
    Vector3 ClosestPoint(Vector3 worldPoint) const;
    // The physics body on the same object, when it has an active one.
    Rigidbody* attachedRigidbody() const { return body_.Get(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    int worldIndex_ = -1;
    int contactCount_ = 0;
    Ref<Rigidbody> body_;
};

} // namespace Engine
