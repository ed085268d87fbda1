#include "desktop/ShapeOutline.h"

#include "desktop/WorldView.h"
#include "engine/core/Transform.h"
#include "engine/visuals/Renderer.h"
#include "engine/visuals/Screen.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace App {
namespace {

using Engine::Vector3;
using Shape = Engine::Renderer::Shape;

constexpr int kRing = 20; // points around a ring

const std::array<Engine::Vector2, kRing>& UnitRing() {
    static const std::array<Engine::Vector2, kRing> ring = [] {
        std::array<Engine::Vector2, kRing> r{};
        for (int i = 0; i < kRing; ++i) {
            const float a = 2.0f * Engine::Mathf::PI * static_cast<float>(i) / kRing;
            r[static_cast<size_t>(i)] = {std::cos(a), std::sin(a)};
        }
        return r;
    }();
    return ring;
}

// A ring around the local y axis at height y, of radii rx and rz.
void AddRing(std::vector<Vector3>& out, float y, float rx, float rz) {
    for (const Engine::Vector2& p : UnitRing())
        out.push_back({p.x * rx, y, p.y * rz});
}

// A half ellipsoid of radii (rx, ry, rz) above (up) or below the plane at height `base`: rings every
// 22.5 degrees of latitude and the pole, so that the outline stays round when seen from low angles too.
void AddDome(std::vector<Vector3>& out, float base, float rx, float ry, float rz, bool up) {
    const float side = up ? 1.0f : -1.0f;
    for (int step = 0; step < 4; ++step) {
        const float a = static_cast<float>(step) * Engine::Mathf::PI / 8.0f;
        AddRing(out, base + side * std::sin(a) * ry, rx * std::cos(a), rz * std::cos(a));
    }
    out.push_back({0, base + side * ry, 0});
}

void SampleShape(Shape shape, Vector3 size, std::vector<Vector3>& out) {
    const float hx = size.x * 0.5f, hy = size.y * 0.5f, hz = size.z * 0.5f;
    switch (shape) {
    case Shape::Quad:
        for (float x : {-hx, hx})
            for (float y : {-hy, hy})
                out.push_back({x, y, 0});
        break;
    case Shape::Cylinder:
        AddRing(out, -hy, hx, hz);
        AddRing(out, hy, hx, hz);
        break;
    case Shape::Sphere:
        AddDome(out, 0, hx, hy, hz, true);
        AddDome(out, 0, hx, hy, hz, false);
        break;
    case Shape::Capsule: {
        // Round ends of the smaller horizontal radius; a capsule shorter than it is wide is a sphere.
        const float r = std::min(hx, hz), half = std::max(hy, r), straight = half - r;
        AddDome(out, straight, hx, r, hz, true);
        AddDome(out, -straight, hx, r, hz, false);
        break;
    }
    case Shape::Box:
    case Shape::Custom:
        for (float x : {-hx, hx})
            for (float y : {-hy, hy})
                for (float z : {-hz, hz})
                    out.push_back({x, y, z});
        break;
    }
}

float Cross(SDL_FPoint o, SDL_FPoint a, SDL_FPoint b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Andrew's monotone chain; `points` is sorted in place.
void ConvexHull(std::vector<SDL_FPoint>& points, std::vector<SDL_FPoint>& hull) {
    hull.clear();
    std::sort(points.begin(), points.end(),
              [](SDL_FPoint a, SDL_FPoint b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (points.size() < 3) {
        hull.assign(points.begin(), points.end());
        return;
    }
    for (int pass = 0; pass < 2; ++pass) {
        const size_t start = hull.size();
        for (size_t n = 0; n < points.size(); ++n) {
            const SDL_FPoint p = pass == 0 ? points[n] : points[points.size() - 1 - n];
            while (hull.size() >= start + 2 && Cross(hull[hull.size() - 2], hull.back(), p) <= 0)
                hull.pop_back();
            hull.push_back(p);
        }
        hull.pop_back(); // the last point starts the other half
    }
}

} // namespace

bool ShapeOutline::Build(const Engine::Renderer& renderer, const WorldView& view) {
    local_.clear();
    SampleShape(renderer.shape, renderer.size, local_);
    const Engine::Transform* t = renderer.transform();
    world_.clear();
    for (const Vector3& p : local_)
        world_.push_back(t->TransformPoint(p));
    return Finish(view);
}

bool ShapeOutline::BuildDisc(Vector3 centre, float diameter, const WorldView& view) {
    world_.clear();
    AddRing(world_, 0, diameter * 0.5f, diameter * 0.5f);
    for (Vector3& p : world_)
        p += centre;
    return Finish(view);
}

bool ShapeOutline::Finish(const WorldView& view) {
    projected_.clear();
    for (const Vector3& p : world_)
        projected_.push_back(view.Project(p));
    const float height = static_cast<float>(Engine::Screen::height());
    flat_.clear();
    const float nearDepth = view.nearDepth();
    auto keep = [&](Vector3 s) { flat_.push_back({s.x, height - s.y}); };
    for (size_t i = 0; i < projected_.size(); ++i) {
        if (!view.clips() || projected_[i].z >= nearDepth) keep(projected_[i]);
    }
    if (flat_.empty()) return false;
    if (view.clips() && flat_.size() < projected_.size()) {
        // The shape is convex: where it crosses the near plane, the cut is spanned by the crossings of the
        // segments between points in front and points behind (depth is linear along a segment).
        for (size_t i = 0; i < projected_.size(); ++i) {
            if (projected_[i].z < nearDepth) continue;
            for (size_t j = 0; j < projected_.size(); ++j) {
                if (projected_[j].z >= nearDepth) continue;
                const float f = (projected_[i].z - nearDepth) / (projected_[i].z - projected_[j].z);
                keep(view.Project(Vector3::Lerp(world_[i], world_[j], f)));
            }
        }
    }
    ConvexHull(flat_, hull_);
    return hull_.size() >= 3;
}

} // namespace App
