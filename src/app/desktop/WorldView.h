#pragma once
// How the world reaches the window: through the game's main camera when there is one, else from straight
// above (world x to the right, world z up the screen), scaled so that everything shown fits.
#include "engine/math/Vector.h"

namespace Engine {
class Camera;
}

namespace App {

class WorldView {
public:
    // Takes the main camera, or fits the top-down view around the renderers shown this frame.
    void Update();

    // A world point as engine screen pixels (bottom-left origin); z is its depth in front of the camera.
    Engine::Vector3 Project(Engine::Vector3 world) const;
    // Points nearer than this depth are behind the camera's near plane and are cut away.
    bool clips() const { return camera_ != nullptr; }
    float nearDepth() const { return nearDepth_; }

private:
    const Engine::Camera* camera_ = nullptr;
    float nearDepth_ = 0;
    Engine::Vector2 centre_;      // world x and z at the middle of the screen (top-down view)
    float pixelsPerUnit_ = 40.0f; // top-down view
};

} // namespace App
