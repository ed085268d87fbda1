#pragma once
// What a pointer event carries to its handler. One record lives per pointer from press to release, so a
// handler sees the same press position and press target in its down, drag and up calls.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace Engine {

class Camera;

class PointerEventData {
public:
    enum class InputButton { Left, Right, Middle };

    int pointerId = 0;
    InputButton button = InputButton::Left;
    Vector2 position;      // screen pixels, origin bottom-left
    Vector2 delta;         // movement since the previous event of this pointer
    Vector2 pressPosition; // where the press began
    bool dragging = false;
    bool eligibleForClick = false;
    // Drag events start only once the pointer has moved the event system's threshold from the press.
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0; // unscaled time of the last click

    Ref<GameObject> pointerEnter;    // the topmost widget under the pointer at this event
    Ref<GameObject> pointerPress;    // the object that took the press (receives up and click)
    Ref<GameObject> rawPointerPress; // the widget hit at the press, whether or not it handles it
    Ref<GameObject> pointerDrag;     // the object that receives the drag events

    // The camera of the canvas that was hit at the press (none for screen-space overlay canvases), for
    // turning `position` into a widget's local point. Set while an event is being delivered.
    Camera* pressEventCamera = nullptr;
    Camera* enterEventCamera = nullptr;

    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0; }
};

} // namespace Engine
