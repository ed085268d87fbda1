#pragma once
// FaceCamera: keeps a world label upright and turned with its front to the main camera.
#include "engine/core/Component.h"

class FaceCamera : public Engine::Component {
public:
    void LateUpdate() override;
};
