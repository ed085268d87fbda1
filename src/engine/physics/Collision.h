#pragma once
// What a collision call tells each side. Valid during the call only: keep a Ref to anything that must last.
#include "engine/math/Vector.h"

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
    Collider* collider = nullptr;   // the other collider
    Rigidbody* rigidbody = nullptr; // the other collider's physics body, if it has one
    Vector3 point;                  // where the two touch, in world space
    Vector3 normal;                 // from the other collider towards the receiving one
    Vector3 relativeVelocity;       // the other side's velocity minus the receiving side's

    GameObject* gameObject() const;
    Transform* transform() const;
};

} // namespace Engine
