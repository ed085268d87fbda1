#pragma once
// FaceCamera: keeps a world label upright and turned with its front to the main camera.
#include "engine/core/Component.h"

#include <cstdint>

namespace Engine {
class Camera;
}

class FaceCamera : public Engine::Component {
public:
    void LateUpdate() override;

private:
    // The turn depends only on where the camera and the label stand: while neither chain changed since the
    // last turn, the label already faces the camera.
    const Engine::Camera* turnedTo_ = nullptr;
    std::uint64_t cameraVersion_ = 0, selfVersion_ = 0;
};
