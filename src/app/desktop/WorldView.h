#pragma once
// How the world reaches the window, as one view-projection matrix for OpenGL: through the game's main camera
// when there is one (the same projection as Camera::WorldToScreenPoint, so that what the interface places
// over an object lands on it), else from straight above (world x to the right, world z up the screen),
// scaled so that everything shown fits. The light comes from above, over the viewer's left shoulder.
#include "engine/math/Vector.h"

#include <glm/mat4x4.hpp>

namespace App {

class WorldView {
public:
    // Takes the main camera, or fits the top-down view around the renderers shown this frame.
    void Update();

    const glm::mat4& viewProjection() const { return viewProjection_; }
    // The direction the light travels, in world space (unit length).
    Engine::Vector3 lightDirection() const { return light_; }

private:
    glm::mat4 viewProjection_{1.0f};
    Engine::Vector3 light_{0, -1, 0};
};

} // namespace App
