#pragma once
// Which of the per-frame and contact hooks a component's class overrides, found from the class itself when
// the component is added (`AddComponent<T>`). The frame loop keeps a list per hook and the physics world
// only tests and sends contacts that somebody hears, so a component gets these calls by overriding the hook,
// with nothing to register.
#include "engine/core/Component.h"

#include <cstdint>
#include <type_traits>

namespace Engine {

enum ComponentHook : std::uint32_t {
    kHookFixedUpdate = 1u << 0,
    kHookUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
    kHookTriggerEnter = 1u << 3,
    kHookTriggerStay = 1u << 4,
    kHookTriggerExit = 1u << 5,
    kHookCollisionEnter = 1u << 6,
    kHookCollisionStay = 1u << 7,
    kHookCollisionExit = 1u << 8,
    kHooksTrigger = kHookTriggerEnter | kHookTriggerStay | kHookTriggerExit,
    kHooksCollision = kHookCollisionEnter | kHookCollisionStay | kHookCollisionExit,
    kHooksAll = (1u << 9) - 1,
};

namespace HookDetail {
template <class F> using HookPointer = F Component::*;
// `&T::Hook` names Component's own member unless T or a base between overrides it. A name that cannot be
// taken (an overload set, an override that is not public) counts as overridden: nothing is then skipped.
#define ENGINE_HOOK_BIT(hook, bit, Signature)                                                                \
    template <class T> constexpr std::uint32_t hook##Bit() {                                                 \
        if constexpr (requires { &T::hook; })                                                                \
            return std::is_same_v<decltype(&T::hook), HookPointer<Signature>> ? 0u : bit;                    \
        else                                                                                                 \
            return bit;                                                                                      \
    }
ENGINE_HOOK_BIT(FixedUpdate, kHookFixedUpdate, void())
ENGINE_HOOK_BIT(Update, kHookUpdate, void())
ENGINE_HOOK_BIT(LateUpdate, kHookLateUpdate, void())
ENGINE_HOOK_BIT(OnTriggerEnter, kHookTriggerEnter, void(Collider&))
ENGINE_HOOK_BIT(OnTriggerStay, kHookTriggerStay, void(Collider&))
ENGINE_HOOK_BIT(OnTriggerExit, kHookTriggerExit, void(Collider&))
ENGINE_HOOK_BIT(OnCollisionEnter, kHookCollisionEnter, void(const Collision&))
ENGINE_HOOK_BIT(OnCollisionStay, kHookCollisionStay, void(const Collision&))
ENGINE_HOOK_BIT(OnCollisionExit, kHookCollisionExit, void(const Collision&))
#undef ENGINE_HOOK_BIT
} // namespace HookDetail

// The hooks that class T overrides (ComponentHook bits), known at compile time.
template <class T> constexpr std::uint32_t OverriddenHooksOf() {
    static_assert(std::is_base_of_v<Component, T>);
    using namespace HookDetail;
    return FixedUpdateBit<T>() | UpdateBit<T>() | LateUpdateBit<T>() | OnTriggerEnterBit<T>() |
           OnTriggerStayBit<T>() | OnTriggerExitBit<T>() | OnCollisionEnterBit<T>() |
           OnCollisionStayBit<T>() | OnCollisionExitBit<T>();
}

// Grows whenever a component is added or removed anywhere, so that a copy of objects' hooks can tell it is
// old. Inline: the physics step asks once per contact.
namespace HookDetail {
inline std::uint64_t hooksChanges = 0;
}
inline std::uint64_t HooksVersion() {
    return HookDetail::hooksChanges;
}
inline void NoteHooksChanged() {
    ++HookDetail::hooksChanges;
}

} // namespace Engine
