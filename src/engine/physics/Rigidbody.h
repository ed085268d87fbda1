#pragma once
// Rigidbody: a physics body. A body that is neither kinematic nor asleep is moved by its velocity and by
// gravity at every physics step, stops on solid colliders (no bounce, some friction, no rotation) and reports
// collision enter, stay and exit between its solid colliders and the solid colliders it touches. A body can
// be added and removed at any time; its colliders are those on the same object.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace Engine {

class Rigidbody : public Component {
public:
    bool isKinematic = false; // moved only by its transform; still reports touches with moving bodies
    bool useGravity = true;
    Vector3 velocity; // world units per second

    Rigidbody();

    // A sleeping body stays where it is until it is woken, or until its velocity is set to something
    // non-zero.
    void Sleep();
    void WakeUp() { sleeping_ = false; }
    bool IsSleeping() const { return sleeping_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    bool sleeping_ = false;
    int worldIndex_ = -1;
};

} // namespace Engine
