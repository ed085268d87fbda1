#pragma once
// FaceCamera: keeps a world label upright and turned with its front to the main camera.
#include "engine/core/Component.h"

#include <cstdint>

class FaceCamera : public Engine::Component {
public:
    void LateUpdate() override;

private:
    // The camera and the label's own chain as they were after the last turn: while neither moved, the turn
    // would come out the same, and writing it would only tell the label's watchers of a change.
    const Engine::Transform* eye_ = nullptr;
    std::uint64_t eyeVersion_ = 0, selfVersion_ = 0;
};
