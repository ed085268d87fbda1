#pragma once
// The outline a renderer's shape makes in the window: points on its surface in local units (a box's corners,
// rings around a cylinder, a sphere or a capsule), placed by the object's transform, projected through the
// view, cut at the camera's near plane, and wrapped in their convex hull. The buffers are kept from call to
// call, so building an outline each frame allocates nothing once they have grown.
#include "engine/math/Vector.h"

#include <SDL.h>

#include <vector>

namespace Engine {
class Renderer;
}

namespace App {

class WorldView;

class ShapeOutline {
public:
    // The outline of the renderer's shape; false when none of it is in front of the camera.
    bool Build(const Engine::Renderer& renderer, const WorldView& view);
    // The outline of a flat disc lying in the world's ground plane (particle effects).
    bool BuildDisc(Engine::Vector3 centre, float diameter, const WorldView& view);

    // The hull in window pixels (top-left origin), in order around it.
    const std::vector<SDL_FPoint>& points() const { return hull_; }

private:
    bool Finish(const WorldView& view);

    std::vector<Engine::Vector3> local_, world_, projected_;
    std::vector<SDL_FPoint> flat_, hull_;
};

} // namespace App
