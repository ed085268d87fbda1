#pragma once
// The kinds of places a customer can be sent to; each concrete target reports its own kind.
#include "engine/content/EnumNames.h"

#include <cstdint>

namespace Ostrel {

enum class CustomerTargetType : std::int32_t {
    PCDesk = 0,
    ConsoleSet = 1,
    VR = 2,
    Toilet = 3,
    ArcadeMachine = 4,
    VendingMachine = 5,
};

} // namespace Ostrel

template <> struct Engine::EnumNames<Ostrel::CustomerTargetType> {
    static constexpr std::pair<Ostrel::CustomerTargetType, std::string_view> names[] = {
        {Ostrel::CustomerTargetType::PCDesk, "PCDesk"},
        {Ostrel::CustomerTargetType::ConsoleSet, "ConsoleSet"},
        {Ostrel::CustomerTargetType::VR, "VR"},
        {Ostrel::CustomerTargetType::Toilet, "Toilet"},
        {Ostrel::CustomerTargetType::ArcadeMachine, "ArcadeMachine"},
        {Ostrel::CustomerTargetType::VendingMachine, "VendingMachine"},
    };
    static constexpr bool defined = true;
};
