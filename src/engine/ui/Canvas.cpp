/*
 * Keeps a registry of enabled canvases and works out their place in the hierarchy and in draw
 * order. OnEnable adds a canvas with a fresh serial and OnDisable takes it out; SortedRootCanvases
 * filters and sorts that list anew on each call. A system in the input phase compares the screen
 * size with the last one it saw and re-places the trees of root overlay canvases when it differs.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/GraphicRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "engine/visuals/Screen.h"

#include <algorithm>

namespace Engine {
namespace {

struct CanvasRegistry {
    std::vector<Ref<Canvas>> enabled;
    unsigned serial = 0;
    int screenWidth = 0, screenHeight = 0;
};
CanvasRegistry& Registry() {
    static CanvasRegistry registry;
    return registry;
}

// Overlay canvases follow the screen: when its size changes, every overlay tree is placed again.
void FollowScreenSize() {
    CanvasRegistry& r = Registry();
    // The remembered size starts at 0 by 0 and returns to it on reset, so the first run with a
    // real screen size places the trees.
    if (r.screenWidth == Screen::width() && r.screenHeight == Screen::height()) return;
    r.screenWidth = Screen::width();
    r.screenHeight = Screen::height();
    for (const Ref<Canvas>& ref : r.enabled)
        if (Canvas* c = ref.Get(); c && c->renderMode == RenderMode::ScreenSpaceOverlay && c->isRootCanvas())
            if (RectTransform* rt = c->rectTransform()) rt->ForceUpdateRectTransforms();
}

void ResetRegistry() {
    Registry() = CanvasRegistry{};
    GraphicRegistry::Reset();
    UiDrawList::Reset();
}

// Before the event system (order 10) hit-tests against the new layout.
const SystemRegistration g_screen(FramePhase::Input, 5, &FollowScreenSize, &ResetRegistry);

} // namespace

Canvas::Canvas() {
    SetReceivesUpdates(false);
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    CanvasRegistry& r = Registry();
    // Enabling again takes a new, higher serial, which moves the canvas above others of equal
    // order.
    enabledSerial_ = ++r.serial;
    r.enabled.emplace_back(this);
    if (RectTransform* rt = rectTransform()) rt->ForceUpdateRectTransforms();
}

void Canvas::OnDisable() {
    auto& list = Registry().enabled;
    // References whose canvas no longer exists are dropped in the same pass.
    std::erase_if(list, [this](const Ref<Canvas>& c) { return c.Get() == this || c.IsNull(); });
}

RectTransform* Canvas::rectTransform() const {
    return GetComponent<RectTransform>();
}

bool Canvas::isRootCanvas() const {
    // The walk starts at the parent, so the canvas does not find itself. It does not check whether
    // a canvas above is enabled.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* found = this;
    // Each canvas met higher up replaces the last, so the topmost one is returned, or this canvas
    // when there is none above.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

Camera* Canvas::eventCamera() const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    if (Camera* c = worldCamera.Get()) return c;
    return Camera::main();
}

void Canvas::SortedRootCanvases(std::vector<Canvas*>& out) {
    out.clear();
    for (const Ref<Canvas>& ref : Registry().enabled)
        if (Canvas* c = ref.Get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        bool aOverlay = a->renderMode == RenderMode::ScreenSpaceOverlay;
        bool bOverlay = b->renderMode == RenderMode::ScreenSpaceOverlay;
        if (aOverlay != bOverlay) return bOverlay; // world-space canvases below overlay ones
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // Serials differ between canvases, so ties are settled the same way each time although
        // std::sort is not stable.
        return a->enabledSerial_ < b->enabledSerial_;
    });
}

} // namespace Engine
