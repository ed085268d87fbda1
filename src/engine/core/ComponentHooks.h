#pragma once
// Which of the per-frame and contact hooks a component's class overrides, read once when the component is
// attached. The frame loop keeps a list per hook and the physics world only tests and sends contacts that
// somebody hears, so a component gets these calls by overriding the hook, with nothing to register.
#include <cstdint>

namespace Engine {

class Component;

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

// The hooks that the component's dynamic class overrides. Every hook counts as overridden when the
// compiler's layout of virtual tables is not the one this reads (then nothing is skipped).
std::uint32_t OverriddenHooks(const Component& component);

} // namespace Engine
