/*
 * Projects points between the world, the viewport and the screen, and keeps the list of enabled
 * cameras. World points are taken into camera space with the cached pose from CurrentView, divided
 * by the cached extents from HalfExtents and, in perspective, by depth; the reverse path undoes
 * these steps with the transform's current pose. OnEnable and Leave maintain the shared list that
 * main and allCameras read.
 */
#include "engine/visuals/Camera.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/visuals/Screen.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {
const auto g_camera = TypeRegistry::Component<Camera>("Camera")
                          .Field("fieldOfView", &Camera::fieldOfView)
                          .Field("orthographic", &Camera::orthographic)
                          .Field("orthographicSize", &Camera::orthographicSize)
                          .Field("nearClipPlane", &Camera::nearClipPlane)
                          .Field("farClipPlane", &Camera::farClipPlane);

// A function-local static is built on first use, so it is ready whichever source file's statics
// are initialised first.
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> list;
    return list;
}

// Keeps the projection finite for degenerate settings (a zero field of view or size, a point in the camera's
// own plane).
constexpr float kMinFieldOfView = 1e-3f, kMaxFieldOfView = 179.0f, kMinSize = 1e-6f, kMinDepth = 1e-6f;
} // namespace

// Tags are compared on each call, so a changed tag takes effect at once. The fallback depends on
// the list staying in enabling order.
Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : Cameras()) {
        if (c->gameObject()->tag == kMainCameraTag) return c;
        if (!first) first = c;
    }
    return first;
}

// This is the live list, not a copy: enabling or disabling a camera while iterating over it
// invalidates the iteration.
const std::vector<Camera*>& Camera::allCameras() {
    return Cameras();
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}
float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

const Camera::View& Camera::CurrentView() const {
    const Transform* t = transform();
    const std::uint64_t version = t->chainVersion();
    // Versions are stamps from one counter, so a new transform at a freed one's address never matches.
    if (t != view_.of || version != view_.version) {
        view_.of = t;
        view_.version = version;
        view_.position = t->position();
        view_.inverseRotation = t->rotation().Inverse();
    }
    return view_;
}

Vector2 Camera::HalfExtents() const {
    const int width = Screen::width(), height = Screen::height();
    // The settings are public fields that can change without notice, so every input of the result
    // is compared with the values it was computed from.
    if (lens_.known && lens_.orthographic == orthographic && lens_.fieldOfView == fieldOfView &&
        lens_.orthographicSize == orthographicSize && lens_.width == width && lens_.height == height)
        return lens_.half;
    float halfHeight;
    if (orthographic) {
        halfHeight = std::max(std::fabs(orthographicSize), kMinSize);
    } else {
        float fov = std::clamp(fieldOfView, kMinFieldOfView, kMaxFieldOfView);
        // With a field of view of 60 degrees this is tan(30°), about 0.577; on a 1920 by 1080
        // screen the half width is then about 1.026.
        halfHeight = std::tan(fov * 0.5f * Mathf::Deg2Rad);
    }
    const Vector2 half{halfHeight * aspect(), halfHeight};
    lens_ = Lens{true, orthographic, fieldOfView, orthographicSize, width, height, half};
    return half;
}

// With a field of view of 90 degrees half.y is 1, so a point 2 up and 4 ahead gives y = 2 / 1 / 4
// = 0.5 and a viewport y of 0.75. The returned z is the true distance, not the clamped depth.
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const View& view = CurrentView();
    Vector3 local = view.inverseRotation * (world - view.position);
    Vector2 half = HalfExtents();
    float x = local.x / half.x, y = local.y / half.y;
    if (!orthographic) {
        // copysign keeps the point on its own side of the camera plane while preventing a division
        // by zero.
        float depth = std::fabs(local.z) < kMinDepth ? std::copysign(kMinDepth, local.z) : local.z;
        x /= depth;
        y /= depth;
    }
    return {(x + 1) * 0.5f, (y + 1) * 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()), v.z};
}

// The inverse of WorldToViewportPoint: a viewport y of 0.75 at z = 4 with half.y = 1 gives 0.5 * 1
// * 4 = 2 up. In perspective a z of 0 yields the camera's own position for any x and y.
Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    Vector2 half = HalfExtents();
    float x = (viewport.x * 2 - 1) * half.x, y = (viewport.y * 2 - 1) * half.y;
    if (!orthographic) {
        x *= viewport.z;
        y *= viewport.z;
    }
    const Transform* t = transform();
    return t->position() + t->rotation() * Vector3{x, y, viewport.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint({screen.x / static_cast<float>(Screen::width()),
                                 screen.y / static_cast<float>(Screen::height()), screen.z});
}

// The z of the argument is ignored. Perspective rays spread out, so the direction is taken from
// two points one unit of depth apart; orthographic rays are all parallel to the forward axis.
Ray Camera::ScreenPointToRay(Vector3 screen) const {
    Vector3 onNear = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    if (orthographic) return Ray(onNear, transform()->forward());
    Vector3 further = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1});
    return Ray(onNear, further - onNear);
}

// Leaving here as well keeps a dangling pointer out of the shared list; Leave does nothing if the
// camera has already gone.
Camera::~Camera() {
    Leave();
}

void Camera::OnEnable() {
    auto& list = Cameras();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() {
    Leave();
}

void Camera::Leave() {
    std::erase(Cameras(), this);
}

} // namespace Engine
