/*
 * Accepted clicks are counted before onClick is raised, so listeners already read the new count.
 */
#include "engine/ui/Button.h"

namespace Engine {

void Button::OnPointerClick(PointerEventData& eventData) {
    if (!Accepts(eventData)) return;
    ++clicks_;
    onClick.Raise();
}

} // namespace Engine
