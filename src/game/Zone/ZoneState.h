#pragma once
// A zone's state: hidden until its conditions hold, then visible but locked until paid, then unlocked.
#include "engine/content/EnumNames.h"

#include <cstdint>

namespace Ostrel {

enum class ZoneState : std::int32_t { Hidden = 0, VisibleButLocked = 1, Unlocked = 2 };

} // namespace Ostrel

template <> struct Engine::EnumNames<Ostrel::ZoneState> {
    static constexpr std::pair<Ostrel::ZoneState, std::string_view> names[] = {
        {Ostrel::ZoneState::Hidden, "Hidden"},
        {Ostrel::ZoneState::VisibleButLocked, "VisibleButLocked"},
        {Ostrel::ZoneState::Unlocked, "Unlocked"},
    };
    static constexpr bool defined = true;
};
