#pragma once
// The event system: finds the widget under a pointer and sends it the pointer events.
//
// The hit is the topmost graphic that is a raycast target and contains the point: canvases by their order
// (overlay over world space, then sortingOrder, then the later enabled), inside a canvas later siblings over
// earlier ones and children over their parent. Inactive objects, disabled graphics or canvases, graphics
// outside a RectMask2D above them, and everything under a canvas group that does not block raycasts are
// passed through; alpha does not matter.
//
// From the hit widget up through its parents, the first object with an enabled handler gets the press
// (down), the drag and the click; the object that took the press receives the release (up) wherever the
// pointer then is, and a click when the release is over the same object. Drag events begin once the pointer
// has moved pixelDragThreshold pixels; a drag taken by another object than the press (a list dragged from
// one of its buttons) releases the press, and no click follows.
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

class Canvas;
class Graphic;

class EventSystem {
public:
    static inline float pixelDragThreshold = 10.0f;
    // Two presses on the same object within this many seconds count as a double click (clickCount 2).
    static constexpr float kMultiClickSeconds = 0.3f;

    struct RaycastResult {
        GameObject* gameObject = nullptr;
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;
        explicit operator bool() const { return gameObject != nullptr; }
    };
    // The topmost widget under the screen point that takes the pointer.
    static RaycastResult Raycast(Vector2 screenPoint);

    // One pointer sample: a press, a move or a release, turned into the events above. The input phase feeds
    // the host's samples through here; the UI driver its own.
    static void ProcessPointer(int pointerId, Vector2 position, bool pressed);

    // The pointer's event data, or none for a pointer never seen.
    static const PointerEventData* PointerData(int pointerId);
    // A widget that takes the pointer lies under the pointer's last position.
    static bool IsPointerOverGameObject(int pointerId = 0);

    // The object that handles `I` for a hit on `from`: `from` or its nearest parent with an active and
    // enabled component implementing `I`; none when nothing does.
    template <class I> static GameObject* GetEventHandler(GameObject* from) {
        for (GameObject* go = from; go;) {
            if (HasHandler<I>(*go)) return go;
            Transform* parent = go->transform()->parent();
            go = parent ? parent->gameObject() : nullptr;
        }
        return nullptr;
    }
    template <class I> static bool HasHandler(const GameObject& go) {
        for (auto& c : go.components())
            if (!c->IsDestroyed() && c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
        return false;
    }

    // Runs in the input phase (takes the frame's pointer samples); Reset forgets every pointer.
    static void Tick();
    static void Reset();
};

} // namespace Engine
