/*
 * Walks from an object up through its parents and combines the enabled groups it meets: alphas
 * multiply, while one non-interactable group is enough to refuse. A group with ignoreParentGroups
 * still applies its own setting before it ends the walk.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"

namespace Engine {

CanvasGroup::CanvasGroup() {
    SetReceivesUpdates(false);
}

float CanvasGroup::AlphaAbove(const GameObject& object) {
    float a = 1.0f;
    for (const Transform* t = object.transform(); t; t = t->parent()) {
        const CanvasGroup* g = t->gameObject()->GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        // Nested groups at 0.5 and 0.5 give 0.25.
        a *= Mathf::Clamp01(g->alpha);
        if (g->ignoreParentGroups) break;
    }
    return a;
}

bool CanvasGroup::InteractableAbove(const GameObject& object) {
    for (const Transform* t = object.transform(); t; t = t->parent()) {
        const CanvasGroup* g = t->gameObject()->GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        if (!g->interactable) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

} // namespace Engine
