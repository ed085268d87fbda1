/*
 * Tracks whether a widget is held down and turns that, with its interactable state, into a tint.
 * An accepted press sets the flag; a release or disabling clears it.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

Selectable::Selectable() {
    SetReceivesUpdates(false);
}

void Selectable::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
    if (targetGraphic.IsNull()) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    // A widget disabled while held may get no release, and would otherwise come back pressed.
    pressed_ = false;
}

RectTransform* Selectable::rectTransform() const {
    return GetComponent<RectTransform>();
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::InteractableAbove(*gameObject());
}

bool Selectable::Accepts(const PointerEventData& eventData) const {
    return eventData.button == PointerEventData::InputButton::Left && isActiveAndEnabled() &&
           IsInteractable();
}

Color Selectable::CurrentTint() const {
    return TintWhen(CanvasGroup::InteractableAbove(*gameObject()));
}

Color Selectable::TintWhen(bool groupsInteractable) const {
    // Being disabled wins over being pressed; the held flag stays set, so the pressed colour
    // returns if the widget becomes usable before the release.
    if (!interactable || !groupsInteractable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (Accepts(eventData)) pressed_ = true;
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
}

} // namespace Engine
