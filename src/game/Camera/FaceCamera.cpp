#include "Camera/FaceCamera.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/visuals/Camera.h"

void FaceCamera::LateUpdate() {
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return;
    const Engine::Transform* eyeTransform = camera->transform();
    Engine::Transform* self = transform();
    // Versions are stamps from one counter, so a new transform at a freed one's address never matches.
    if (eyeTransform == eye_ && eyeTransform->chainVersion() == eyeVersion_ &&
        self->chainVersion() == selfVersion_)
        return;
    const Engine::Vector3 eye = eyeTransform->position();
    // Looking at the camera at its own height, then turned round, so that its front faces the camera.
    self->LookAt({eye.x, self->position().y, eye.z});
    self->Rotate({0, 180, 0});
    eye_ = eyeTransform;
    eyeVersion_ = eyeTransform->chainVersion();
    selfVersion_ = self->chainVersion();
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<FaceCamera>("FaceCamera");
}
