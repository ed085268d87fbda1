/*
 * Ties colliders to a body while it is enabled. OnEnable points the object's colliders at this
 * body and marks them before the physics world adds the body; OnDisable undoes the links, then
 * removes the body.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

namespace {
const auto g_registration = TypeRegistry::Component<Rigidbody>("Rigidbody")
                                .Field("isKinematic", &Rigidbody::isKinematic)
                                .Field("useGravity", &Rigidbody::useGravity);
}

GameObject* Collision::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}
Transform* Collision::transform() const {
    return collider ? collider->transform() : nullptr;
}

Rigidbody::Rigidbody() {
    SetReceivesUpdates(false);
}

void Rigidbody::Sleep() {
    sleeping_ = true;
    // A non-zero velocity would wake the body.
    velocity = Vector3::Zero();
}

void Rigidbody::OnEnable() {
    for (Collider* c : gameObject()->GetComponents<Collider>()) {
        c->body_ = this;
        c->MarkForWorld();
    }
    PhysicsWorld::Get().AddBody(*this);
}

void Rigidbody::OnDisable() {
    // Only links to this body are cut, so a collider that points to another body keeps it.
    for (Collider* c : gameObject()->GetComponents<Collider>())
        if (c->body_ == this) {
            c->body_.Reset();
            c->MarkForWorld();
        }
    PhysicsWorld::Get().RemoveBody(*this);
}

} // namespace Engine
