#include "engine/ui/EventSystem.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRegistry.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cstdint>
#include <deque>

namespace Engine {
namespace {

struct PointerState {
    PointerEventData data;
    bool pressed = false;
    Ref<Canvas> pressCanvas;
    Ref<GameObject> lastPress;
};

// A deque: a handler may start another pointer's events (the UI driver) without moving this one's state.
std::deque<PointerState>& Pointers() {
    static std::deque<PointerState> pointers;
    return pointers;
}

PointerState* Find(int id) {
    for (PointerState& p : Pointers())
        if (p.data.pointerId == id) return &p;
    return nullptr;
}

PointerState& StateFor(int id) {
    if (PointerState* p = Find(id)) return *p;
    PointerState& p = Pointers().emplace_back();
    p.data.pointerId = id;
    return p;
}

// Sends an event to every active and enabled component of `target` that implements `I`.
template <class I, class F> void Execute(GameObject* target, F&& send) {
    if (!target) return;
    constexpr int kMaxHandlers = 8;
    Component* handlers[kMaxHandlers];
    int count = 0;
    for (auto& c : target->components())
        if (count < kMaxHandlers && !c->IsDestroyed() && c->isActiveAndEnabled() && dynamic_cast<I*>(c.get()))
            handlers[count++] = c.get();
    for (int i = 0; i < count; ++i)
        if (handlers[i]->isActiveAndEnabled()) send(*dynamic_cast<I*>(handlers[i]));
}

Camera* CameraOf(const Canvas* canvas) {
    return canvas ? canvas->eventCamera() : nullptr;
}

// Cameras are handed to handlers only while an event is delivered: no raw pointer outlives the frame.
struct CameraScope {
    PointerEventData& data;
    CameraScope(PointerEventData& d, const Canvas* press, const Canvas* enter) : data(d) {
        data.pressEventCamera = CameraOf(press);
        data.enterEventCamera = CameraOf(enter);
    }
    ~CameraScope() { data.pressEventCamera = data.enterEventCamera = nullptr; }
};

// One widget on the way down from the canvas. False when it and everything under it are passed through:
// inactive, being destroyed, a disabled nested canvas, or a mask that does not hold the point. Updates
// whether canvas groups block raycasts; `chain` is the transform's chainVersion().
bool Enter(const GameObject* go, const Canvas* canvas, Vector2 point, const Camera* camera,
           std::uint64_t chain, bool& blocked, const RectTransform*& rt, RectTransform::Parts& parts) {
    if (!go->activeSelf() || go->IsPendingDestroy()) return false;
    rt = go->GetComponent<RectTransform>();
    if (rt) {
        parts = rt->parts();
    } else {
        parts = {};
        parts.canvas = go->GetComponent<Canvas>();
        parts.group = go->GetComponent<CanvasGroup>();
    }
    if (const Canvas* nested = parts.canvas; nested && nested != canvas && !nested->enabled()) return false;
    if (const CanvasGroup* g = parts.group; g && g->enabled())
        blocked = g->ignoreParentGroups ? !g->blocksRaycasts : blocked || !g->blocksRaycasts;
    if (const RectMask2D* mask = parts.mask;
        mask && mask->enabled() && !rt->ContainsScreenPoint(point, camera, chain))
        return false;
    return true;
}

// The widget's own graphic takes the pointer at the point.
bool Takes(const RectTransform* rt, const RectTransform::Parts& parts, bool blocked, Vector2 point,
           const Camera* camera, std::uint64_t chain) {
    if (blocked || !rt) return false;
    const Graphic* graphic = parts.graphic;
    if (!graphic || !graphic->isActiveAndEnabled() || !graphic->raycastTarget) return false;
    return rt->ContainsScreenPoint(point, camera, chain);
}

// Front to back: later children first, then the widget itself. `chain` is the parent's chainVersion(),
// carried down so that each widget's kept rectangle is checked without a walk up to the root.
bool HitTest(const Transform* t, std::uint64_t chain, Vector2 point, const Camera* camera, Canvas* canvas,
             bool blocked, EventSystem::RaycastResult& out) {
    GameObject* go = t->gameObject();
    chain = std::max(chain, t->version());
    const RectTransform* rt = nullptr;
    RectTransform::Parts parts;
    if (!Enter(go, canvas, point, camera, chain, blocked, rt, parts)) return false;
    const auto& children = t->children();
    for (size_t i = children.size(); i-- > 0;)
        if (HitTest(children[i], chain, point, camera, canvas, blocked, out)) return true;
    if (!Takes(rt, parts, blocked, point, camera, chain)) return false;
    out = {go, parts.graphic, canvas};
    return true;
}

// A graphic found by its bounds on an overlay canvas, with the way down to it from its canvas.
struct Candidate {
    static constexpr int kMaxDepth = 64;
    Graphic* graphic = nullptr;
    const Transform* path[kMaxDepth]; // the canvas first, the graphic's own transform last
    int depth = 0;
};

enum class Verdict { Takes, Passes, TooDeep };

// Whether the graphic takes the pointer under `canvas`, by the same steps the walk down the tree takes.
Verdict Check(Graphic* graphic, const Canvas* canvas, Vector2 point, Candidate& c) {
    c.graphic = graphic;
    if (!graphic->isActiveAndEnabled() || !graphic->raycastTarget) return Verdict::Passes;
    const Transform* up[Candidate::kMaxDepth];
    int n = 0, top = -1;
    for (const Transform* t = graphic->transform(); t; t = t->parent()) {
        if (n == Candidate::kMaxDepth) return Verdict::TooDeep;
        if (t->gameObject()->GetComponent<Canvas>()) top = n;
        up[n++] = t;
    }
    if (top < 0 || up[top]->gameObject()->GetComponent<Canvas>() != canvas) return Verdict::Passes;
    const Transform* parent = up[top]->parent();
    std::uint64_t chain = parent ? parent->chainVersion() : 0;
    bool blocked = false;
    const RectTransform* rt = nullptr;
    RectTransform::Parts parts;
    c.depth = 0;
    for (int i = top; i >= 0; --i) {
        chain = std::max(chain, up[i]->version());
        if (!Enter(up[i]->gameObject(), canvas, point, nullptr, chain, blocked, rt, parts))
            return Verdict::Passes;
        c.path[c.depth++] = up[i];
    }
    // Only an object's first graphic is hit.
    if (parts.graphic != graphic || !Takes(rt, parts, blocked, point, nullptr, chain)) return Verdict::Passes;
    return Verdict::Takes;
}

// `a` is drawn over `b` (both under one canvas): a later sibling on the way down, or below the other.
bool InFront(const Candidate& a, const Candidate& b) {
    const int common = std::min(a.depth, b.depth);
    for (int k = 1; k < common; ++k)
        if (a.path[k] != b.path[k]) return a.path[k]->GetSiblingIndex() > b.path[k]->GetSiblingIndex();
    return a.depth > b.depth;
}

// The topmost graphic under the point on an overlay canvas, from the graphics whose bounds hold it; false
// when the tree is too deep for the check (the caller walks it then).
bool HitOverlay(Canvas* canvas, Vector2 point, const std::vector<Graphic*>& found,
                EventSystem::RaycastResult& out) {
    static Candidate best, next;
    best.graphic = nullptr;
    for (Graphic* graphic : found) {
        const Verdict v = Check(graphic, canvas, point, next);
        if (v == Verdict::TooDeep) return false;
        if (v == Verdict::Takes && (!best.graphic || InFront(next, best))) std::swap(best, next);
    }
    if (best.graphic) out = {best.graphic->gameObject(), best.graphic, canvas};
    return true;
}

void Press(PointerState& s) {
    PointerEventData& d = s.data;
    d.delta = {};
    d.pressPosition = d.position;
    d.eligibleForClick = true;
    d.dragging = false;
    d.useDragThreshold = true;
    d.button = PointerEventData::InputButton::Left;

    const EventSystem::RaycastResult hit = EventSystem::Raycast(d.position);
    d.pointerEnter = hit.gameObject;
    s.pressCanvas = hit.canvas;
    s.pressed = true;
    CameraScope cameras(d, hit.canvas, hit.canvas);

    GameObject* press = EventSystem::GetEventHandler<IPointerDownHandler>(hit.gameObject);
    Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    if (!press) press = EventSystem::GetEventHandler<IPointerClickHandler>(hit.gameObject);

    const float now = Time::UnscaledTime();
    if (press && press == s.lastPress.Get() && now - d.clickTime < EventSystem::kMultiClickSeconds)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;
    s.lastPress = press;

    d.pointerPress = press;
    d.rawPointerPress = hit.gameObject;
    d.pointerDrag = EventSystem::GetEventHandler<IDragHandler>(hit.gameObject);
}

void Move(PointerState& s) {
    PointerEventData& d = s.data;
    GameObject* drag = d.pointerDrag.Get();
    if (!drag) return;
    CameraScope cameras(d, s.pressCanvas.Get(), s.pressCanvas.Get());
    if (!d.dragging) {
        const float threshold = EventSystem::pixelDragThreshold;
        if (d.useDragThreshold && (d.position - d.pressPosition).SqrMagnitude() < threshold * threshold)
            return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
    }
    if (GameObject* press = d.pointerPress.Get(); press != drag) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void Release(PointerState& s) {
    PointerEventData& d = s.data;
    const EventSystem::RaycastResult hit = EventSystem::Raycast(d.position);
    d.pointerEnter = hit.gameObject;
    CameraScope cameras(d, s.pressCanvas.Get(), hit.canvas);

    GameObject* press = d.pointerPress.Get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    if (press && d.eligibleForClick &&
        press == EventSystem::GetEventHandler<IPointerClickHandler>(hit.gameObject))
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (GameObject* drag = d.pointerDrag.Get(); drag && d.dragging)
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });

    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
    d.dragging = false;
    d.eligibleForClick = false;
    s.pressed = false;
    s.pressCanvas = nullptr;
}

// After the input phase has taken the host's samples (order 0) and overlay canvases follow the screen (5).
const SystemRegistration g_events(FramePhase::Input, 10, &EventSystem::Tick, &EventSystem::Reset);

} // namespace

EventSystem::RaycastResult EventSystem::Raycast(Vector2 screenPoint) {
    static std::vector<Canvas*> canvases; // reused: no allocation per hit test
    static std::vector<Graphic*> found;   // the same
    Canvas::SortedRootCanvases(canvases);
    found.clear();
    bool looked = false;
    RaycastResult result;
    for (size_t i = canvases.size(); i-- > 0;) {
        Canvas* canvas = canvases[i];
        const Camera* camera = canvas->eventCamera();
        if (canvas->renderMode == RenderMode::WorldSpace && !camera) continue;
        if (!camera) {
            // An overlay canvas: only the graphics whose kept bounds hold the point are looked at.
            if (!looked) GraphicRegistry::GraphicsAt(screenPoint, found);
            looked = true;
            if (HitOverlay(canvas, screenPoint, found, result)) {
                if (result) break;
                continue;
            }
        }
        const Transform* root = canvas->transform();
        const Transform* parent = root->parent();
        if (HitTest(root, parent ? parent->chainVersion() : 0, screenPoint, camera, canvas, false, result))
            break;
    }
    return result;
}

void EventSystem::ProcessPointer(int pointerId, Vector2 position, bool pressed) {
    PointerState& s = StateFor(pointerId);
    PointerEventData& d = s.data;
    d.delta = position - d.position;
    d.position = position;
    if (pressed && !s.pressed) {
        Press(s);
    } else if (s.pressed) {
        if (d.IsPointerMoving()) Move(s);
        if (!pressed) Release(s);
    }
}

const PointerEventData* EventSystem::PointerData(int pointerId) {
    const PointerState* s = Find(pointerId);
    return s ? &s->data : nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    const PointerState* s = Find(pointerId);
    return s && static_cast<bool>(Raycast(s->data.position));
}

void EventSystem::Tick() {
    for (const Input::PointerSample& sample : Input::PointerSamplesThisFrame())
        ProcessPointer(sample.pointerId, sample.position, sample.pressed);
}

void EventSystem::Reset() {
    Pointers().clear();
}

} // namespace Engine
