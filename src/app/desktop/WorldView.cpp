#include "desktop/WorldView.h"

#include "engine/core/Transform.h"
#include "engine/visuals/Camera.h"
#include "engine/visuals/Renderer.h"
#include "engine/visuals/Screen.h"

#include <algorithm>
#include <cmath>

namespace App {
namespace {

using Engine::Quaternion;
using Engine::Vector3;

// Keeps the matrix finite for degenerate cameras, as Camera does.
constexpr float kMinFieldOfView = 1e-3f, kMaxFieldOfView = 179.0f, kMinSize = 1e-6f;

float Aspect() {
    return static_cast<float>(Engine::Screen::width()) /
           static_cast<float>(std::max(1, Engine::Screen::height()));
}

// The camera's local axes as the rows of the view matrix: x right, y up, z forward (depth).
glm::mat4 ViewMatrix(Vector3 position, Quaternion rotation) {
    const Vector3 axes[3] = {rotation * Vector3::Right(), rotation * Vector3::Up(),
                             rotation * Vector3::Forward()};
    glm::mat4 m(1.0f);
    for (int row = 0; row < 3; ++row) {
        m[0][row] = axes[row].x;
        m[1][row] = axes[row].y;
        m[2][row] = axes[row].z;
        m[3][row] = -Vector3::Dot(axes[row], position);
    }
    return m;
}

// Clip space from the camera's local space: x and y by the view's half extents, depth from the near to the
// far plane onto -1 to 1 (w = depth for perspective).
glm::mat4 Projection(bool orthographic, float halfHeight, float nearPlane, float farPlane) {
    const float halfWidth = halfHeight * Aspect();
    const float n = nearPlane, f = std::max(farPlane, nearPlane + 1e-3f);
    glm::mat4 p(0.0f);
    p[0][0] = 1.0f / halfWidth;
    p[1][1] = 1.0f / halfHeight;
    if (orthographic) {
        p[2][2] = 2.0f / (f - n);
        p[3][2] = -(f + n) / (f - n);
        p[3][3] = 1.0f;
    } else {
        p[2][2] = (f + n) / (f - n);
        p[3][2] = -2.0f * f * n / (f - n);
        p[2][3] = 1.0f;
    }
    return p;
}

// From above and behind the viewer's left shoulder, turned with the camera's heading, so that the faces the
// camera sees are lit.
Vector3 LightFor(Vector3 forward) {
    Vector3 ahead{forward.x, 0, forward.z};
    ahead = ahead.Magnitude() > 1e-4f ? ahead.Normalized() : Vector3::Forward();
    const Vector3 right{ahead.z, 0, -ahead.x};
    return (right * 0.35f + Vector3{0, -1, 0} + ahead * 0.55f).Normalized();
}

} // namespace

void WorldView::Update() {
    if (const Engine::Camera* camera = Engine::Camera::main()) {
        const Engine::Transform* t = camera->transform();
        float halfHeight;
        if (camera->orthographic) {
            halfHeight = std::max(std::fabs(camera->orthographicSize), kMinSize);
        } else {
            const float fov = std::clamp(camera->fieldOfView, kMinFieldOfView, kMaxFieldOfView);
            halfHeight = std::tan(fov * 0.5f * Engine::Mathf::Deg2Rad);
        }
        const float nearPlane = std::max(camera->nearClipPlane, 1e-3f);
        viewProjection_ = Projection(camera->orthographic, halfHeight, nearPlane, camera->farClipPlane) *
                          ViewMatrix(t->position(), t->rotation());
        light_ = LightFor(t->forward());
        return;
    }
    // No camera: from straight above, fitted to what is shown.
    float xMin = -1, xMax = 1, zMin = -1, zMax = 1;
    const auto& shown = Engine::Renderer::Shown();
    if (!shown.empty()) {
        xMin = zMin = INFINITY;
        xMax = zMax = -INFINITY;
    }
    for (const Engine::Renderer* r : shown) {
        const Engine::Transform* t = r->transform();
        const Vector3 p = t->position();
        const float reach = Vector3::Scale(r->size, t->lossyScale()).Magnitude() * 0.5f;
        xMin = std::min(xMin, p.x - reach);
        xMax = std::max(xMax, p.x + reach);
        zMin = std::min(zMin, p.z - reach);
        zMax = std::max(zMax, p.z + reach);
    }
    constexpr float kMargin = 1.1f, kHeight = 500.0f;
    const float spanX = std::max(xMax - xMin, 1.0f) * kMargin, spanZ = std::max(zMax - zMin, 1.0f) * kMargin;
    const float halfHeight = std::max(spanZ, spanX / Aspect()) * 0.5f;
    const Vector3 eye{(xMin + xMax) * 0.5f, kHeight, (zMin + zMax) * 0.5f};
    viewProjection_ =
        Projection(true, halfHeight, 0.1f, 2 * kHeight) * ViewMatrix(eye, Quaternion::Euler(90, 0, 0));
    light_ = LightFor(Vector3::Forward());
}

} // namespace App
