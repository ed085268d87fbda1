#include "engine/ui/UiDrawList.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/visuals/Camera.h"

#include <algorithm>
#include <cstdint>

namespace Engine {
namespace {

Color Tinted(Color c, Color tint) {
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
}

Rect Intersect(Rect a, Rect b) {
    float xMin = std::max(a.xMin(), b.xMin()), yMin = std::max(a.yMin(), b.yMin());
    float xMax = std::min(a.xMax(), b.xMax()), yMax = std::min(a.yMax(), b.yMax());
    return {xMin, yMin, std::max(0.0f, xMax - xMin), std::max(0.0f, yMax - yMin)};
}

// World corners to screen pixels; false when a corner is behind the camera.
bool ToScreen(Vector3 corners[4], const Camera* camera) {
    if (!camera) return true;
    for (int i = 0; i < 4; ++i) {
        corners[i] = camera->WorldToScreenPoint(corners[i]);
        if (corners[i].z <= 0) return false;
    }
    return true;
}

// A selectable on the way down, and whether the canvas groups down to it let it be used.
struct Above {
    const Selectable* selectable;
    bool groupsInteractable;
};

// What a walk down one canvas's tree carries besides the parent's chainVersion(), the canvas groups' alpha
// and interactable state so far and the clip: the selectables on the way down (a graphic shows the state of
// the nearest one that targets it).
struct Walk {
    const Canvas* canvas;
    const Camera* camera;
    std::vector<Above>& selectables;
    std::vector<UiDrawItem>& out;
};

void Collect(const Transform* t, const Walk& w, std::uint64_t chain, float alpha, bool interactable,
             bool clipped, Rect clip) {
    const GameObject* go = t->gameObject();
    if (!go->activeSelf() || go->IsPendingDestroy()) return;
    chain = std::max(chain, t->version());
    const RectTransform* rt = go->GetComponent<RectTransform>();
    RectTransform::Parts parts;
    if (rt)
        parts = rt->parts();
    else
        parts.canvas = go->GetComponent<Canvas>();
    if (const Canvas* nested = parts.canvas; nested && nested != w.canvas && !nested->enabled()) return;
    if (const CanvasGroup* g = parts.group; g && g->enabled()) {
        alpha = g->ignoreParentGroups ? Mathf::Clamp01(g->alpha) : alpha * Mathf::Clamp01(g->alpha);
        interactable = g->ignoreParentGroups ? g->interactable : interactable && g->interactable;
    }
    if (const RectMask2D* mask = parts.mask; mask && mask->enabled()) {
        const Rect r = rt->GetScreenRect();
        clip = clipped ? Intersect(clip, r) : r;
        clipped = true;
    }
    const Selectable* selectable = parts.selectable;
    if (selectable) w.selectables.push_back({selectable, interactable});
    if (const Graphic* graphic = parts.graphic; graphic && graphic->isActiveAndEnabled()) {
        UiDrawItem item;
        item.graphic = graphic;
        item.canvas = w.canvas;
        rt->GetWorldCorners(item.corners, chain);
        item.color = graphic->color;
        item.color.a *= alpha;
        for (size_t i = w.selectables.size(); i-- > 0;)
            if (const Above& a = w.selectables[i]; a.selectable->targetGraphic.Get() == graphic) {
                item.color = Tinted(item.color, a.selectable->TintWhen(a.groupsInteractable));
                break;
            }
        item.clipped = clipped;
        item.clip = clip;
        if (ToScreen(item.corners, w.camera)) w.out.push_back(item);
    }
    for (const Transform* child : t->children())
        Collect(child, w, chain, alpha, interactable, clipped, clip);
    if (selectable) w.selectables.pop_back();
}

} // namespace

void UiDrawList::Build(std::vector<UiDrawItem>& out) {
    out.clear();
    static std::vector<Canvas*> canvases;  // reused from frame to frame
    static std::vector<Above> selectables; // the same
    Canvas::SortedRootCanvases(canvases);
    for (const Canvas* canvas : canvases) {
        const Camera* camera = canvas->eventCamera();
        if (canvas->renderMode == RenderMode::WorldSpace && !camera) continue;
        const Transform* root = canvas->transform();
        const Transform* parent = root->parent();
        // The groups and selectables above the canvas count too.
        selectables.clear();
        for (const Transform* p = parent; p; p = p->parent())
            if (const Selectable* s = p->gameObject()->GetComponent<Selectable>())
                selectables.insert(selectables.begin(),
                                   {s, CanvasGroup::InteractableAbove(*p->gameObject())});
        const float alpha = parent ? CanvasGroup::AlphaAbove(*parent->gameObject()) : 1.0f;
        const bool interactable = parent ? CanvasGroup::InteractableAbove(*parent->gameObject()) : true;
        Collect(root, Walk{canvas, camera, selectables, out}, parent ? parent->chainVersion() : 0, alpha,
                interactable, false, {});
    }
}

} // namespace Engine
