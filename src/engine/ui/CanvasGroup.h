#pragma once
// CanvasGroup: settings for a widget and everything below it. `alpha` fades the whole group (alpha 0 still
// takes the pointer); `interactable` false makes the buttons, toggles and sliders in it ignore the pointer
// while still covering what is below; `blocksRaycasts` false lets the pointer through the whole group.
// A group with `ignoreParentGroups` stops the groups above it from having a say.
#include "engine/core/Component.h"

namespace Engine {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    CanvasGroup();

    // What the enabled groups on the object and above it allow.
    static float AlphaAbove(const GameObject& object);
    static bool InteractableAbove(const GameObject& object);
};

} // namespace Engine
