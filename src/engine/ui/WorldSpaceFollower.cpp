/*
 * Places a widget at its target's position, either directly in world space or projected to the
 * screen through a camera.
 */
#include "engine/ui/WorldSpaceFollower.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void WorldSpaceFollower::Follow() {
    const Transform* followed = target.Get();
    if (!followed) return;
    const Vector3 world = followed->position() + worldOffset;
    const RectTransform* rt = GetComponent<RectTransform>();
    const Canvas* canvas = rt ? rt->rootCanvas() : nullptr;
    // An object without a RectTransform or a root canvas also takes this branch.
    if (!canvas || canvas->renderMode != RenderMode::ScreenSpaceOverlay) {
        transform()->SetPosition(world);
        return;
    }
    const Camera* cam = camera.Get() ? camera.Get() : Camera::main();
    if (!cam) return;
    const Vector3 screen = cam->WorldToScreenPoint(world);
    // The widget keeps its own z, because screen.z is a distance from the camera and not a
    // position on the canvas.
    const float depth = transform()->position().z;
    transform()->SetPosition({screen.x + screenOffset.x, screen.y + screenOffset.y, depth});
}

} // namespace Engine
