#include "Camera/Follow3DObject.h"

#include "engine/content/TypeRegistry.h"
#include "engine/visuals/Camera.h"

void Follow3DObject::SetFollowTarget(Engine::Transform* target) {
    if (target) targetObject = target;
}

void Follow3DObject::LateUpdate() {
    const Engine::Transform* target = targetObject.Get();
    const Engine::Camera* camera = Engine::Camera::main();
    if (!target || !camera) return;
    const Engine::Vector3 screen = camera->WorldToScreenPoint(targetPosition_.Read(*target));
    // A widget's world position is its screen position; its depth stays.
    const Engine::Vector3 at = screen + offset * 2.0f;
    Engine::Transform* self = transform();
    const Engine::Vector3 current = selfPosition_.Read(*self);
    // Unchanged (target and camera still): no change for the widgets under it to see.
    if (at.x == current.x && at.y == current.y) return;
    self->SetPosition({at.x, at.y, current.z});
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<Follow3DObject>("Follow3DObject")
                                .Field("targetObject", &Follow3DObject::targetObject)
                                .Field("offset", &Follow3DObject::offset);
}
