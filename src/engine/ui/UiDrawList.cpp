#include "engine/ui/UiDrawList.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/visuals/Camera.h"
#include "engine/visuals/Screen.h"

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

// One object of a canvas's tree as the walk down it found it, kept from frame to frame in walk order (each
// object before its children, children in sibling order), so that a frame reads a flat array and each
// object's own state instead of looking up components and children again. A node is trusted only after its
// parent has seen it among its children. Every transform version is new when it is given, so an unchanged
// version means the same transform; after a change, the object's id tells whether it is still the object
// the node was made for, and its component version whether the kept components still stand.
struct Node {
    const Transform* transform;
    const GameObject* object;
    const Graphic* graphic;
    const Selectable* selectable;
    const CanvasGroup* group;
    const RectTransform* rect; // null on an object without one
    const Canvas* nested;      // a canvas of its own below the root
    const RectMask2D* mask;
    std::uint64_t version; // the transform's version when last seen
    int objectId;
    std::uint32_t componentsVersion;
    std::uint32_t end;      // the index past this node's subtree
    std::uint32_t children; // how many children follow; none when the walk stops here
    std::uint32_t depth;
    bool stops; // hidden, being destroyed, or a disabled nested canvas: nothing below it is drawn
};

// The world corners last read from a node's rect, with what they were valid for.
struct KeptCorners {
    std::uint64_t chain = 0; // 0: none kept
    unsigned epoch = 0;
    int width = -1, height = -1;
    Vector3 corners[4];
};

// The nodes of one root canvas's tree.
struct Plan {
    int canvasId = 0; // 0: a free slot
    bool used = false;
    std::uint32_t maxDepth = 0;
    std::vector<Node> nodes;
    std::vector<KeptCorners> corners; // by node
};

// What the walk carries down to a node's children: the transform chain's version, the canvas groups'
// alpha and interactable state, the clip, and how many selectables lie on the way down.
struct Carried {
    std::uint64_t chain;
    float alpha;
    bool interactable;
    bool clipped;
    Rect clip;
    std::uint32_t selectables;
};

bool Stops(const GameObject& go, const Canvas* nested) {
    return !go.activeSelf() || go.IsPendingDestroy() || (nested && !nested->enabled());
}

void Record(const Transform* t, const Canvas* canvas, std::uint32_t depth, Plan& plan) {
    const GameObject* go = t->gameObject();
    const size_t index = plan.nodes.size();
    Node& n = plan.nodes.emplace_back();
    n.transform = t;
    n.object = go;
    n.rect = go->GetComponent<RectTransform>();
    RectTransform::Parts parts;
    if (n.rect)
        parts = n.rect->parts();
    else
        parts.canvas = go->GetComponent<Canvas>();
    n.graphic = parts.graphic;
    n.selectable = parts.selectable;
    n.group = parts.group;
    n.mask = parts.mask;
    n.nested = parts.canvas != canvas ? parts.canvas : nullptr;
    n.version = t->version();
    n.objectId = go->GetInstanceID();
    n.componentsVersion = go->componentsVersion();
    n.depth = depth;
    n.stops = Stops(*go, n.nested);
    n.children = n.stops ? 0 : static_cast<std::uint32_t>(t->children().size());
    plan.maxDepth = std::max(plan.maxDepth, depth);
    if (!n.stops)
        for (const Transform* child : t->children())
            Record(child, canvas, depth + 1, plan);
    plan.nodes[index].end = static_cast<std::uint32_t>(plan.nodes.size()); // `n` may have moved
}

// Whether node `i` is still what the plan says: the same object with the same components, stopping the
// walk or not as before, with the same children in the same order.
bool Holds(Plan& plan, size_t i) {
    Node& n = plan.nodes[i];
    if (n.transform->version() != n.version) {
        if (n.transform->gameObject() != n.object || n.object->GetInstanceID() != n.objectId) return false;
        n.version = n.transform->version();
    }
    const GameObject& go = *n.object;
    if (go.componentsVersion() != n.componentsVersion || Stops(go, n.nested) != n.stops) return false;
    if (n.stops) return true;
    const std::vector<Transform*>& children = n.transform->children();
    if (children.size() != n.children) return false;
    std::uint32_t c = static_cast<std::uint32_t>(i) + 1;
    for (const Transform* child : children) {
        if (plan.nodes[c].transform != child) return false;
        c = plan.nodes[c].end;
    }
    return true;
}

// A root canvas's walk and where its items go.
struct Walk {
    const Canvas* canvas;
    const Camera* camera;
    std::vector<Above>& selectables; // those above the canvas first; room for one per depth below
    std::uint32_t above;             // how many lie above the canvas
    std::vector<Carried>& carried;   // by depth
    std::vector<UiDrawItem>& out;
};

const Vector3* CornersOf(const Node& n, KeptCorners& kept, std::uint64_t chain) {
    const unsigned epoch = RectTransform::LayoutEpoch();
    if (kept.chain != chain || kept.epoch != epoch || kept.width != Screen::width() ||
        kept.height != Screen::height()) {
        n.rect->GetWorldCorners(kept.corners, chain);
        kept.chain = chain;
        kept.epoch = epoch;
        kept.width = Screen::width();
        kept.height = Screen::height();
    }
    return kept.corners;
}

// Asks for the memory a node reads, a few nodes ahead of the walk, so that the misses on the scattered
// objects overlap instead of coming one after another. The node is not yet checked then, so its objects may
// be gone: nothing is read through its pointers. Each object is asked for where its own members begin (after
// the base class) and the cache line after it.
void Prefetch(const Node& n) {
    const auto at = [](const void* p, std::uintptr_t base) {
        if (!p) return;
        const auto start = reinterpret_cast<std::uintptr_t>(p) + base;
        __builtin_prefetch(reinterpret_cast<const void*>(start));
        __builtin_prefetch(reinterpret_cast<const void*>(start + 64));
    };
    at(n.transform, sizeof(Component));
    at(n.object, sizeof(Object));
    at(n.graphic, 0);
    at(n.graphic, sizeof(Component));
    at(n.selectable, sizeof(Component));
    at(n.group, sizeof(Component));
}

// Appends the canvas's items; false (with `out` partly filled) as soon as the plan no longer matches the
// tree.
bool Draw(Plan& plan, const Walk& w) {
    constexpr size_t kAhead = 8;
    Above* selectables = w.selectables.data();
    const size_t count = plan.nodes.size();
    for (size_t i = 0; i < count && i < kAhead; ++i)
        Prefetch(plan.nodes[i]);
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) Prefetch(plan.nodes[i + kAhead]);
        if (!Holds(plan, i)) return false;
        const Node& n = plan.nodes[i];
        if (n.stops) continue;
        Carried s = w.carried[n.depth];
        s.chain = std::max(s.chain, n.transform->version());
        if (const CanvasGroup* g = n.group; g && g->enabled()) {
            s.alpha = g->ignoreParentGroups ? Mathf::Clamp01(g->alpha) : s.alpha * Mathf::Clamp01(g->alpha);
            s.interactable = g->ignoreParentGroups ? g->interactable : s.interactable && g->interactable;
        }
        if (const RectMask2D* mask = n.mask; mask && mask->enabled()) {
            const Rect r = n.rect->GetScreenRect();
            s.clip = s.clipped ? Intersect(s.clip, r) : r;
            s.clipped = true;
        }
        if (const Selectable* selectable = n.selectable)
            selectables[w.above + s.selectables++] = {selectable, s.interactable};
        if (const Graphic* graphic = n.graphic; graphic && graphic->isActiveAndEnabled()) {
            UiDrawItem& item = w.out.emplace_back();
            item.graphic = graphic;
            item.canvas = w.canvas;
            std::copy_n(CornersOf(n, plan.corners[i], s.chain), 4, item.corners);
            item.color = graphic->color;
            item.color.a *= s.alpha;
            for (std::uint32_t k = w.above + s.selectables; k-- > 0;)
                if (const Above& a = selectables[k]; a.selectable->targetGraphic.Get() == graphic) {
                    item.color = Tinted(item.color, a.selectable->TintWhen(a.groupsInteractable));
                    break;
                }
            item.clipped = s.clipped;
            item.clip = s.clip;
            if (!ToScreen(item.corners, w.camera)) w.out.pop_back();
        }
        w.carried[n.depth + 1] = s;
    }
    return true;
}

// Plans by root canvas, kept from frame to frame; a slot whose canvas was not drawn is free for another.
struct Plans {
    std::vector<Plan> slots;
    std::vector<int> free;
};
Plans& KeptPlans() {
    static Plans plans;
    return plans;
}

} // namespace

int& DrawListSlotOf(const Canvas& canvas);
int& DrawListSlotOf(const Canvas& canvas) {
    return canvas.drawListSlot_;
}

namespace {

Plan& PlanFor(const Canvas& canvas, Plans& plans) {
    const int id = canvas.GetInstanceID();
    int& slot = DrawListSlotOf(canvas);
    if (slot >= 0 && static_cast<size_t>(slot) < plans.slots.size() &&
        plans.slots[static_cast<size_t>(slot)].canvasId == id)
        return plans.slots[static_cast<size_t>(slot)];
    if (!plans.free.empty()) {
        slot = plans.free.back();
        plans.free.pop_back();
    } else {
        slot = static_cast<int>(plans.slots.size());
        plans.slots.emplace_back();
    }
    Plan& p = plans.slots[static_cast<size_t>(slot)];
    p.canvasId = id;
    p.nodes.clear();
    p.maxDepth = 0;
    return p;
}

} // namespace

void UiDrawList::Build(std::vector<UiDrawItem>& out) {
    out.clear();
    static std::vector<Canvas*> canvases;  // reused from frame to frame
    static std::vector<Above> selectables; // the same
    static std::vector<Carried> carried;   // the same
    Canvas::SortedRootCanvases(canvases);
    Plans& plans = KeptPlans();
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
        const size_t above = selectables.size();
        const Carried start{parent ? parent->chainVersion() : 0,
                            parent ? CanvasGroup::AlphaAbove(*parent->gameObject()) : 1.0f,
                            parent ? CanvasGroup::InteractableAbove(*parent->gameObject()) : true,
                            false,
                            {},
                            0};
        Plan& plan = PlanFor(*canvas, plans);
        plan.used = true;
        const size_t first = out.size();
        for (int attempt = 0; attempt < 2; ++attempt) {
            // A new plan always holds: nothing the walk reads changes the tree.
            if (plan.nodes.empty()) {
                Record(root, canvas, 0, plan);
                plan.corners.assign(plan.nodes.size(), {});
            }
            if (carried.size() < plan.maxDepth + 2) carried.resize(plan.maxDepth + 2);
            carried[0] = start;
            selectables.resize(above + plan.maxDepth + 1);
            if (Draw(plan,
                     Walk{canvas, camera, selectables, static_cast<std::uint32_t>(above), carried, out}))
                break;
            out.resize(first);
            plan.nodes.clear();
            plan.maxDepth = 0;
        }
    }
    for (size_t i = 0; i < plans.slots.size(); ++i) {
        Plan& p = plans.slots[i];
        if (!p.used && p.canvasId != 0) {
            p.canvasId = 0; // its canvas is gone or not drawn: the slot is free again
            plans.free.push_back(static_cast<int>(i));
        }
        p.used = false;
    }
}

void UiDrawList::Reset() {
    KeptPlans() = {};
}

} // namespace Engine
