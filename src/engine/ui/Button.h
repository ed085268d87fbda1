#pragma once
// Button: raises onClick when pressed and released over it with the left button or a finger, while it is
// interactable.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    Button() = default;

    // How many times onClick has been raised (the UI driver reads it to tell whether a click landed).
    int clickCount() const { return clicks_; }

    void OnPointerClick(PointerEventData& eventData) override;

private:
    int clicks_ = 0;
};

} // namespace Engine
