#include "desktop/WorldView.h"

#include "engine/core/Transform.h"
#include "engine/visuals/Camera.h"
#include "engine/visuals/Renderer.h"
#include "engine/visuals/Screen.h"

#include <algorithm>
#include <cmath>

namespace App {

void WorldView::Update() {
    camera_ = Engine::Camera::main();
    if (camera_) {
        nearDepth_ = camera_->nearClipPlane;
        return;
    }
    const auto& shown = Engine::Renderer::Shown();
    if (shown.empty()) {
        centre_ = {0, 0};
        pixelsPerUnit_ = 40.0f;
        return;
    }
    float xMin = INFINITY, xMax = -INFINITY, zMin = INFINITY, zMax = -INFINITY;
    for (const Engine::Renderer* r : shown) {
        const Engine::Transform* t = r->transform();
        const Engine::Vector3 p = t->position();
        const float reach = Engine::Vector3::Scale(r->size, t->lossyScale()).Magnitude() * 0.5f;
        xMin = std::min(xMin, p.x - reach);
        xMax = std::max(xMax, p.x + reach);
        zMin = std::min(zMin, p.z - reach);
        zMax = std::max(zMax, p.z + reach);
    }
    centre_ = {(xMin + xMax) * 0.5f, (zMin + zMax) * 0.5f};
    constexpr float kMargin = 1.1f;
    const float spanX = std::max(xMax - xMin, 1.0f) * kMargin, spanZ = std::max(zMax - zMin, 1.0f) * kMargin;
    pixelsPerUnit_ = std::min(static_cast<float>(Engine::Screen::width()) / spanX,
                              static_cast<float>(Engine::Screen::height()) / spanZ);
}

Engine::Vector3 WorldView::Project(Engine::Vector3 world) const {
    if (camera_) return camera_->WorldToScreenPoint(world);
    return {static_cast<float>(Engine::Screen::width()) * 0.5f + (world.x - centre_.x) * pixelsPerUnit_,
            static_cast<float>(Engine::Screen::height()) * 0.5f + (world.z - centre_.y) * pixelsPerUnit_,
            world.y};
}

} // namespace App
