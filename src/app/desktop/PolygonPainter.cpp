/*
 * Converts engine colours to SDL's bytes and draws polygons as triangle fans or closed lines. Both
 * drawing methods skip too few points and zero alpha, and refill their buffers on each call.
 */
#include "desktop/PolygonPainter.h"

#include <algorithm>
#include <cmath>

namespace App {

SDL_Color ToSdlColor(Engine::Color c) {
    auto byte = [](float v) {
        if (!(v > 0)) return Uint8{0}; // also NaN
        // Clamped before rounding, so values above 1 do not wrap: 0.5 gives 128, 3.0 gives 255.
        return static_cast<Uint8>(std::lround(std::min(v, 1.0f) * 255.0f));
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

void PolygonPainter::Fill(SDL_Renderer* renderer, std::span<const SDL_FPoint> points, SDL_Color color) {
    if (points.size() < 3 || color.a == 0) return;
    vertices_.clear();
    indices_.clear();
    for (const SDL_FPoint& p : points)
        vertices_.push_back({p, color, {0, 0}});
    // Five points give the triangles 0 1 2, 0 2 3 and 0 3 4.
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i)
        indices_.insert(indices_.end(), {0, i, i + 1});
    SDL_RenderGeometry(renderer, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
}

void PolygonPainter::Outline(SDL_Renderer* renderer, std::span<const SDL_FPoint> points, SDL_Color color) {
    if (points.size() < 2 || color.a == 0) return;
    loop_.assign(points.begin(), points.end());
    // SDL joins neighbouring points only, so the first is repeated to close the loop.
    loop_.push_back(points.front());
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    SDL_RenderDrawLinesF(renderer, loop_.data(), static_cast<int>(loop_.size()));
}

} // namespace App
