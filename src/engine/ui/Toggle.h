#pragma once
// Toggle: an on/off switch flipped by a click; its graphic (a check mark) is shown while it is on.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    Toggle() = default;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEnable() override;

private:
    friend struct UiRegistration;
    void ShowGraphic();
    bool isOn_ = true;
};

} // namespace Engine
