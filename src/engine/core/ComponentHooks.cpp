#include "engine/core/ComponentHooks.h"

#include "engine/core/Component.h"

#include <cstddef>
#include <cstring>

namespace Engine {
namespace {

// Under the Itanium C++ ABI (clang and gcc on Linux) a pointer to a virtual member function holds one plus
// the byte offset of its slot in the virtual table, and an object starts with its virtual table pointer.
template <class M> std::ptrdiff_t SlotOf(M member) {
    static_assert(sizeof(M) == 2 * sizeof(std::ptrdiff_t));
    std::ptrdiff_t raw[2];
    std::memcpy(raw, &member, sizeof raw);
    if ((raw[0] & 1) == 0) return -1;
    return (raw[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

const void* SlotValue(const Component& component, std::ptrdiff_t slot) {
    const void* const* table = nullptr;
    std::memcpy(&table, static_cast<const void*>(&component), sizeof table);
    return table[slot];
}

struct HookSlot {
    std::uint32_t hook;
    std::ptrdiff_t slot;
};

// A component that overrides nothing, and one that overrides exactly Update and OnTriggerStay: the second
// proves at start-up that the slots read above are the ones the compiler made.
class PlainProbe final : public Component {};
class UpdateProbe final : public Component {
public:
    void Update() override {}
    void OnTriggerStay(Collider&) override {}
};

struct HookTable {
    HookSlot slots[9] = {
        {kHookFixedUpdate, SlotOf(&Component::FixedUpdate)},
        {kHookUpdate, SlotOf(&Component::Update)},
        {kHookLateUpdate, SlotOf(&Component::LateUpdate)},
        {kHookTriggerEnter, SlotOf(&Component::OnTriggerEnter)},
        {kHookTriggerStay, SlotOf(&Component::OnTriggerStay)},
        {kHookTriggerExit, SlotOf(&Component::OnTriggerExit)},
        {kHookCollisionEnter, SlotOf(&Component::OnCollisionEnter)},
        {kHookCollisionStay, SlotOf(&Component::OnCollisionStay)},
        {kHookCollisionExit, SlotOf(&Component::OnCollisionExit)},
    };
    const void* base[9] = {};
    bool usable = true;

    std::uint32_t Read(const Component& c) const {
        std::uint32_t mask = 0;
        for (int k = 0; k < 9; ++k)
            if (SlotValue(c, slots[k].slot) != base[k]) mask |= slots[k].hook;
        return mask;
    }

    HookTable() {
        for (const HookSlot& s : slots)
            if (s.slot < 0) usable = false;
        if (!usable) return;
        const PlainProbe plain;
        for (int k = 0; k < 9; ++k)
            base[k] = SlotValue(plain, slots[k].slot);
        const UpdateProbe probe;
        usable = Read(probe) == (kHookUpdate | kHookTriggerStay);
    }
};

} // namespace

std::uint32_t OverriddenHooks(const Component& component) {
    static const HookTable table;
    return table.usable ? table.Read(component) : kHooksAll;
}

} // namespace Engine
