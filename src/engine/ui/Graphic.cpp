/*
 * Keeps a widget in the graphic registry while it is enabled, gives it a rectangle if it has none,
 * and works out the alpha it is drawn with.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRegistry.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

Graphic::Graphic() {
    SetReceivesUpdates(false);
}

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Graphic::OnEnable() {
    GraphicRegistry::Add(this);
}

void Graphic::OnDisable() {
    GraphicRegistry::Remove(this);
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Color Graphic::EffectiveColor() const {
    // A copy, so that group fades do not pile up in `color`.
    Color c = color;
    c.a *= CanvasGroup::AlphaAbove(*gameObject());
    return c;
}

} // namespace Engine
