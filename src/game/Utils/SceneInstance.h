#pragma once
// SceneInstance<T, Rule>: the slot behind a scene manager's static Instance(). The first component to claim
// it in Awake holds it; what a later one does is the Rule. The slot reads null once its holder is destroyed.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Ostrel {

enum class DuplicateRule {
    KeepFirst,         // the later one stays in the scene, without the slot
    DestroyComponent,  // the later one removes itself
    DestroyGameObject, // the later one removes its whole object
};

template <class T, DuplicateRule Rule> class SceneInstance {
public:
    T* Get() const { return holder_.Get(); }

    // True when `self` holds the slot (already or now); otherwise applies the rule to `self` and is false.
    bool Claim(T* self) {
        if (T* current = holder_.Get(); current && current != self) {
            if constexpr (Rule == DuplicateRule::DestroyComponent)
                Engine::Object::Destroy(self);
            else if constexpr (Rule == DuplicateRule::DestroyGameObject)
                Engine::Object::Destroy(self->gameObject());
            return false;
        }
        holder_ = Engine::Ref<T>(self);
        return true;
    }

    // Empties the slot at once when `self` holds it (a destroyed holder reads null only once it is gone).
    void Release(const T* self) {
        if (holder_.Get() == self) holder_.Reset();
    }
    // Empties the slot whoever holds it (the process-wide reset between runs).
    void Reset() { holder_.Reset(); }

private:
    Engine::Ref<T> holder_;
};

} // namespace Ostrel
