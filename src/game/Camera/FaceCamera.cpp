#include "Camera/FaceCamera.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/visuals/Camera.h"

void FaceCamera::LateUpdate() {
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return;
    const Engine::Vector3 eye = camera->transform()->position();
    Engine::Transform* self = transform();
    // Looking at the camera at its own height, then turned round, so that its front faces the camera.
    self->LookAt({eye.x, self->position().y, eye.z});
    self->Rotate({0, 180, 0});
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<FaceCamera>("FaceCamera");
}
