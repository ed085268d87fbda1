/*
 * Paints the world as flat polygons without a depth test: later shapes cover earlier ones,
 * whatever their distance. Renderers come first, sorted by draw order, then particle systems as
 * discs over them. Both go through the one outline_ buffer, so each shape must be filled before
 * the next is built.
 */
#include "desktop/WorldPainter.h"

#include "desktop/WorldView.h"
#include "engine/core/Transform.h"
#include "engine/visuals/ParticleSystem.h"
#include "engine/visuals/Renderer.h"

#include <algorithm>

namespace App {
namespace {

Engine::Color Darker(Engine::Color c) {
    constexpr float kShade = 0.55f;
    return {c.r * kShade, c.g * kShade, c.b * kShade, c.a};
}

} // namespace

int WorldPainter::Paint(SDL_Renderer* renderer, const WorldView& view) {
    const auto& shown = Engine::Renderer::Shown();
    // Sorts a copy, as the shared list is const here; assign reuses the vector's storage.
    sorted_.assign(shown.begin(), shown.end());
    // Equal orders by instance id, so that they draw the same way every frame.
    std::sort(sorted_.begin(), sorted_.end(), [](const Engine::Renderer* a, const Engine::Renderer* b) {
        if (a->drawOrder != b->drawOrder) return a->drawOrder < b->drawOrder;
        return a->GetInstanceID() < b->GetInstanceID();
    });
    int drawn = 0;
    for (const Engine::Renderer* r : sorted_) {
        const Engine::Color color = r->DisplayColor();
        // Build returns false when fewer than three hull points remain, so shapes seen exactly
        // edge-on are skipped and not counted either.
        if (color.a <= 0 || !outline_.Build(*r, view)) continue;
        polygons_.Fill(renderer, outline_.points(), ToSdlColor(color));
        polygons_.Outline(renderer, outline_.points(), ToSdlColor(Darker(color)));
        ++drawn;
    }
    for (const Engine::ParticleSystem* p : Engine::ParticleSystem::ActiveSystems()) {
        if (!p->IsAlive() || p->startSize <= 0) continue;
        if (!outline_.BuildDisc(p->transform()->position(), p->startSize, view)) continue;
        Engine::Color c = p->startColor;
        c.a *= 0.7f; // an effect, seen through
        polygons_.Fill(renderer, outline_.points(), ToSdlColor(c));
        ++drawn;
    }
    return drawn;
}

} // namespace App
