#include "desktop/ImageFill.h"

#include <algorithm>
#include <cmath>

namespace App {
namespace {

using Engine::Vector2;
constexpr float kDegrees = Engine::Mathf::Deg2Rad;

void WholeRect(std::vector<Vector2>& out) {
    out.insert(out.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
}

// Where the ray from `pivot` at `degrees` leaves the unit square.
Vector2 Boundary(Vector2 pivot, float degrees) {
    float dx = std::cos(degrees * kDegrees), dy = std::sin(degrees * kDegrees);
    if (std::fabs(dx) < 1e-6f) dx = 0;
    if (std::fabs(dy) < 1e-6f) dy = 0;
    float t = INFINITY;
    if (dx > 0) t = std::min(t, (1 - pivot.x) / dx);
    if (dx < 0) t = std::min(t, -pivot.x / dx);
    if (dy > 0) t = std::min(t, (1 - pivot.y) / dy);
    if (dy < 0) t = std::min(t, -pivot.y / dy);
    if (!std::isfinite(t)) t = 0;
    return {std::clamp(pivot.x + dx * t, 0.0f, 1.0f), std::clamp(pivot.y + dy * t, 0.0f, 1.0f)};
}

// A radial fill: from the pivot, the boundary between `start` and `start` ± `sweep` degrees, with the corners
// passed on the way (the boundary is straight between them).
void Radial(Vector2 pivot, float start, float sweep, bool clockwise, std::vector<Vector2>& out) {
    out.push_back(pivot);
    const float direction = clockwise ? -1.0f : 1.0f;
    out.push_back(Boundary(pivot, start));
    const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Corner angles measured along the sweep from its start, in (0, sweep), in the order the sweep meets
    // them.
    float along[4];
    int count = 0;
    for (const Vector2& c : corners) {
        const float dx = c.x - pivot.x, dy = c.y - pivot.y;
        if (std::fabs(dx) < 1e-6f && std::fabs(dy) < 1e-6f) continue; // the pivot itself
        const float angle = std::atan2(dy, dx) / kDegrees;
        float a = std::fmod((angle - start) * direction, 360.0f);
        if (a < 0) a += 360.0f;
        if (a > 1e-3f && a < sweep - 1e-3f) along[count++] = a;
    }
    std::sort(along, along + count);
    for (int i = 0; i < count; ++i)
        out.push_back(Boundary(pivot, start + direction * along[i]));
    out.push_back(Boundary(pivot, start + direction * sweep));
}

} // namespace

void FillShape(Engine::FillMethod method, int origin, bool clockwise, float amount,
               std::vector<Vector2>& out) {
    out.clear();
    if (!(amount > 0)) return;
    if (amount >= 1) return WholeRect(out);
    using M = Engine::FillMethod;
    switch (method) {
    case M::Horizontal: {
        const float x0 = origin == 1 ? 1 - amount : 0, x1 = origin == 1 ? 1 : amount;
        out.insert(out.end(), {{x0, 0}, {x0, 1}, {x1, 1}, {x1, 0}});
        return;
    }
    case M::Vertical: {
        const float y0 = origin == 1 ? 1 - amount : 0, y1 = origin == 1 ? 1 : amount;
        out.insert(out.end(), {{0, y0}, {0, y1}, {1, y1}, {1, y0}});
        return;
    }
    case M::Radial90: {
        // Origin corners: bottom-left, top-left, top-right, bottom-right; `low` is the clockwise-most edge.
        static constexpr Vector2 pivots[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static constexpr float low[4] = {0, -90, 180, 90};
        const int o = std::clamp(origin, 0, 3);
        const float sweep = 90 * amount;
        return Radial(pivots[o], clockwise ? low[o] + 90 : low[o], sweep, clockwise, out);
    }
    case M::Radial180: {
        // Origin sides: bottom, left, top, right.
        static constexpr Vector2 pivots[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static constexpr float low[4] = {0, -90, 180, 90};
        const int o = std::clamp(origin, 0, 3);
        return Radial(pivots[o], clockwise ? low[o] + 180 : low[o], 180 * amount, clockwise, out);
    }
    case M::Radial360: {
        // Origin sides: bottom, right, top, left; the fill starts pointing at that side.
        static constexpr float starts[4] = {-90, 0, 90, 180};
        return Radial({0.5f, 0.5f}, starts[std::clamp(origin, 0, 3)], 360 * amount, clockwise, out);
    }
    }
}

void ImageFillShape(const Engine::Image& image, std::vector<Vector2>& out) {
    if (image.type != Engine::ImageType::Filled) {
        out.clear();
        return WholeRect(out);
    }
    FillShape(image.fillMethod, image.fillOrigin, image.fillClockwise, image.fillAmount(), out);
}

Engine::Vector3 PointInQuad(const Engine::Vector3 corners[4], Vector2 uv) {
    const Engine::Vector3 bottom = Engine::Vector3::Lerp(corners[0], corners[3], uv.x);
    const Engine::Vector3 top = Engine::Vector3::Lerp(corners[1], corners[2], uv.x);
    return Engine::Vector3::Lerp(bottom, top, uv.y);
}

} // namespace App
