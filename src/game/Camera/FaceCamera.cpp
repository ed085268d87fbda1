#include "Camera/FaceCamera.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/visuals/Camera.h"

void FaceCamera::LateUpdate() {
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return;
    const Engine::Transform* eyeTransform = camera->transform();
    const std::uint64_t cameraVersion = eyeTransform->chainVersion();
    Engine::Transform* self = transform();
    if (camera == turnedTo_ && cameraVersion == cameraVersion_ && self->chainVersion() == selfVersion_)
        return;
    const Engine::Vector3 eye = eyeTransform->position();
    const Engine::Vector3 at = self->position();
    // Looking at the camera at its own height, then turned round, so that its front faces the camera.
    self->LookAt({eye.x, at.y, eye.z});
    self->Rotate({0, 180, 0});
    // Right under the camera LookAt keeps the old turn, so each frame turns it round again: nothing to keep.
    const Engine::Vector3 toEye{eye.x - at.x, 0.0f, eye.z - at.z};
    turnedTo_ = toEye.SqrMagnitude() > 1e-10f ? camera : nullptr;
    cameraVersion_ = cameraVersion;
    selfVersion_ = self->chainVersion();
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<FaceCamera>("FaceCamera");
}
