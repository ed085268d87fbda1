#pragma once
// Camera: where the game's view of the world is taken from: the object's transform (looking along its
// forward axis, its up axis up) and a perspective or orthographic projection onto the engine's Screen.
//
// Screen points are in pixels from the bottom-left corner, x right and y up; their z is the distance in
// front of the camera along its forward axis (negative behind it, where x and y come out mirrored, as in any
// projection: check z before using a point). Viewport points are the same in fractions of the screen.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/visuals/Ray.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine {

class Camera : public Component {
public:
    static constexpr std::string_view kMainCameraTag = "MainCamera";

    float fieldOfView = 60.0f; // vertical, in degrees (perspective)
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view's height in world units (orthographic)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    Camera() { SetReceivesUpdates(false); }

    // The first enabled camera on an active object tagged "MainCamera"; without one, the first enabled
    // camera; null when there is none.
    static Camera* main();
    // Enabled cameras on active objects, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // The world point at the screen point, `screen.z` in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    // From the near plane through the screen point, away from the camera.
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ScreenPointToRay(Vector2 screen) const { return ScreenPointToRay(Vector3{screen.x, screen.y, 0}); }

    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Half the view's width and height at distance 1 (perspective) or in world units (orthographic).
    Vector2 HalfExtents() const;
    void Leave();

    // Many widgets and billboards project points each frame while the camera moves at most once: its world
    // pose is read again only after a change in its transform chain, and the lens only after a change of its
    // settings or of the screen.
    struct View {
        const Transform* of = nullptr;
        std::uint64_t version = 0;
        Vector3 position;
        Quaternion inverseRotation;
    };
    struct Lens {
        bool known = false;
        bool orthographic = false;
        float fieldOfView = 0, orthographicSize = 0;
        int width = 0, height = 0;
        Vector2 half;
    };
    const View& CurrentView() const;
    mutable View view_;
    mutable Lens lens_;
};

} // namespace Engine
