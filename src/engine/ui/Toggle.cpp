/*
 * Keeps the graphic's enabled state in step with isOn_, applying it again on enable because
 * registration can set the field directly.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace Engine {

void Toggle::OnEnable() {
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

void Toggle::SetIsOn(bool on) {
    if (isOn_ == on) return;
    SetIsOnWithoutNotify(on);
    // Raised last, so listeners see the new state.
    onValueChanged.Raise(on);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (Accepts(eventData)) SetIsOn(!isOn_);
}

} // namespace Engine
