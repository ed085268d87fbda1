#include "engine/ui/UiDrawList.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/visuals/Camera.h"

#include <algorithm>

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

// The selectable, on the graphic's object or above it, whose state the graphic shows.
const Selectable* SelectableShowing(const Graphic& graphic) {
    for (const Transform* t = graphic.transform(); t; t = t->parent())
        if (const Selectable* s = t->gameObject()->GetComponent<Selectable>();
            s && s->targetGraphic.Get() == &graphic)
            return s;
    return nullptr;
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

void Collect(const Transform* t, const Canvas* canvas, const Camera* camera, bool clipped, Rect clip,
             std::vector<UiDrawItem>& out) {
    const GameObject* go = t->gameObject();
    if (!go->activeSelf() || go->IsPendingDestroy()) return;
    const RectTransform* rt = go->GetComponent<RectTransform>();
    RectTransform::Parts parts;
    if (rt)
        parts = rt->parts();
    else
        parts.canvas = go->GetComponent<Canvas>();
    if (const Canvas* nested = parts.canvas; nested && nested != canvas && !nested->enabled()) return;
    if (const RectMask2D* mask = parts.mask; mask && mask->enabled()) {
        const Rect r = rt->GetScreenRect();
        clip = clipped ? Intersect(clip, r) : r;
        clipped = true;
    }
    const Graphic* graphic = parts.graphic;
    if (graphic && graphic->isActiveAndEnabled()) {
        UiDrawItem item;
        item.graphic = graphic;
        item.canvas = canvas;
        rt->GetWorldCorners(item.corners);
        item.color = graphic->EffectiveColor();
        if (const Selectable* s = SelectableShowing(*graphic))
            item.color = Tinted(item.color, s->CurrentTint());
        item.clipped = clipped;
        item.clip = clip;
        if (ToScreen(item.corners, camera)) out.push_back(item);
    }
    for (const Transform* child : t->children())
        Collect(child, canvas, camera, clipped, clip, out);
}

} // namespace

void UiDrawList::Build(std::vector<UiDrawItem>& out) {
    out.clear();
    static std::vector<Canvas*> canvases;
    Canvas::SortedRootCanvases(canvases);
    for (const Canvas* canvas : canvases) {
        const Camera* camera = canvas->eventCamera();
        if (canvas->renderMode == RenderMode::WorldSpace && !camera) continue;
        Collect(canvas->transform(), canvas, camera, false, {}, out);
    }
}

} // namespace Engine
