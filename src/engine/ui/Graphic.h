#pragma once
// Graphic: a widget that draws something (an image, a text label). Graphics are what the pointer hits: the
// event system tests each one that is a raycast target, whatever its colour's alpha.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace Engine {

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    Graphic();

    RectTransform* rectTransform() const;
    // The colour as drawn: `color` with its alpha multiplied by the alphas of the canvas groups above it.
    Color EffectiveColor() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class GraphicRegistry;
    int registryIndex_ = -1; // place in the registry of enabled graphics
};

} // namespace Engine
