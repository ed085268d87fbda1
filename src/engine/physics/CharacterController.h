#pragma once
// CharacterController: an upright capsule that moves by Move(motion), sliding along solid colliders and never
// ending inside one. It is a solid collider itself (triggers see it; other controllers and bodies stop on
// it). It ignores triggers and the colliders of its own object and of the objects under it (what it carries).
// Gravity is the caller's: a downward motion lands on the ground and sets isGrounded.
#include "engine/physics/Collider.h"

#include <vector>

namespace Engine {

enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags f) {
    return (static_cast<int>(flags) & static_cast<int>(f)) != 0;
}

class CharacterController : public Collider {
public:
    float height() const { return height_; } // includes both rounded ends
    void SetHeight(float height);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float slopeLimit = 45.0f; // degrees: a surface steeper than this is a wall, not ground
    float skinWidth = 0.08f;  // ground this close below the capsule still counts as under it

    CharacterController();

    // Moves by `motion` (world units), sliding along what it hits; returns where it was touched.
    CollisionFlags Move(Vector3 motion);
    // True when the last Move ended on the ground (a solid collider under the capsule).
    bool isGrounded() const { return grounded_; }
    CollisionFlags collisionFlags() const { return flags_; }
    // The speed of the last Move (its actual displacement over the frame time).
    Vector3 velocity() const { return velocity_; }

    LocalShape Local() const override { return {ShapeKind::Capsule, center(), {radius_, height_, 0}}; }

private:
    friend struct CharacterControllerFields;
    // Pushes the capsule out of the obstacles; false when it is still inside one after the allowed passes.
    bool Resolve(Vector3& position, Vector3* remaining);
    void Classify(Vector3 normal);
    // The free distance around the capsule at this position (a lower bound).
    float Clearance(Vector3 position) const;

    float height_ = 2.0f;
    float radius_ = 0.5f;
    bool grounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
    Vector3 velocity_;
    PhysicsShape shape_;                  // the capsule while a Move runs
    Vector3 shapeOffset_;                 // from the object's position to the capsule's centre
    std::vector<PhysicsShape> obstacles_; // the solids near the path of the current Move
};

} // namespace Engine
