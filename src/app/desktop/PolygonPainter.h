#pragma once
// Fills and outlines polygons with SDL's renderer: a fan of triangles around the first point, so it takes
// convex polygons and shapes that are star-shaped around their first point (a radial fill). The vertex
// buffers are kept from call to call.
#include "engine/math/Vector.h"

#include <SDL.h>

#include <span>
#include <vector>

namespace App {

SDL_Color ToSdlColor(Engine::Color c);

class PolygonPainter {
public:
    void Fill(SDL_Renderer* renderer, std::span<const SDL_FPoint> points, SDL_Color color);
    // The closed outline, one pixel wide.
    void Outline(SDL_Renderer* renderer, std::span<const SDL_FPoint> points, SDL_Color color);

private:
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<SDL_FPoint> loop_;
};

} // namespace App
