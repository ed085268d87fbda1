#pragma once
// Collider: the shape of an object for triggers, collisions, character movement and queries. Colliders join
// the physics world when they become active and enabled, and leave it when they stop being so; their world
// shape is read from the transform at every physics step.
//
// Leaving the world: an object that is deactivated or destroyed (or a collider that is destroyed) ends its
// contacts with exit calls to both sides; a collider that is only disabled ends them silently.
#include "engine/core/Component.h"
#include "engine/physics/Shape.h"

#include <cstdint>
#include <string>

namespace Engine {

class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger = false;
    Vector3 center; // offset of the shape from the object's origin, in the object's local space
    // When set, trigger contacts are made only with objects of this tag (a bill that only the player picks
    // up is then neither tested against nor sent to the volumes it lies in). Solid contacts are not filtered.
    // A contact that a new filter or tag leaves out ends at the next step; a pair that it lets in is tested
    // once either side moves.
    std::string triggerFilterTag;

    Collider();

    // The shape in world space, from the transform as it is now.
    virtual PhysicsShape WorldShape() const = 0;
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
    // The values of the collider's own that its world shape depends on besides `center`, so that a change
    // to them is seen. A subclass that does not say keeps no cached shape.
    virtual bool ShapeValues(Vector3& values) const {
        values = {};
        return false;
    }

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    // Read by the world at every step: kept together, ahead of the cached shape.
    int worldIndex_ = -1;
    int contactCount_ = 0;
    // What the world's last pair test saw: a collider that is new to the world, moved, or changed its
    // trigger flag or its object's contact hooks has its pairs tested again.
    bool fresh_ = true;
    bool moved_ = false; // its transform or one above it changed since the last step
    bool testedTrigger_ = false;
    bool resting_ = false;        // in the world's grid of still colliders
    std::uint8_t stillSteps_ = 0; // steps in a row without a change (saturates)
    std::uint32_t testedHooks_ = 0;
    Vector3 testedCenter_, testedValues_;
    Ref<Rigidbody> body_;
    mutable std::uint64_t cachedVersion_ = 0; // 0: nothing cached
    mutable Vector3 cachedCenter_, cachedValues_;
    mutable PhysicsShape cachedShape_;
};

} // namespace Engine
