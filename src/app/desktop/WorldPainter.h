#pragma once
// Draws the world from the engine's data: every renderer shown this frame as its shape's outline filled
// with its colour and edged a shade darker (so that neighbours of one colour stay apart), lower draw orders
// first, then the particle effects that are alive as discs of their start size and colour.
#include "desktop/PolygonPainter.h"
#include "desktop/ShapeOutline.h"

#include <SDL.h>

#include <vector>

namespace Engine {
class Renderer;
}

namespace App {

class WorldView;

class WorldPainter {
public:
    // Returns how many shapes were drawn.
    int Paint(SDL_Renderer* renderer, const WorldView& view);

private:
    std::vector<const Engine::Renderer*> sorted_;
    ShapeOutline outline_;
    PolygonPainter polygons_;
};

} // namespace App
