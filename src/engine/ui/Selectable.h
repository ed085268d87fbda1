#pragma once
// Selectable: the base of the widgets the player presses (buttons, toggles, sliders). It takes the press
// only while interactable, which needs its own flag and every canvas group above it to allow it; a widget
// that is not interactable still covers what lies below it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/ui/EventInterfaces.h"

namespace Engine {

class Graphic;
class RectTransform;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    // The graphic that shows the state (tinted when pressed or not interactable); the object's own graphic
    // when left unset.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    Selectable();

    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    // The tint for `targetGraphic` in the current state.
    Color CurrentTint() const;
    // The same for a caller that knows whether the canvas groups above let the widget be used.
    Color TintWhen(bool groupsInteractable) const;
    RectTransform* rectTransform() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    void Awake() override;
    void OnDisable() override;

protected:
    // A left press or click on an active, interactable widget.
    bool Accepts(const PointerEventData& eventData) const;

private:
    bool pressed_ = false;
};

} // namespace Engine
