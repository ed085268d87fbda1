#pragma once
// What a carried item is.
#include "engine/content/EnumNames.h"

#include <cstdint>

namespace Ostrel {

enum class CollectableObjectType : std::int32_t {
    None = 0,              // no item of the game has it
    Money = 1,             // bills
    Coffee = 2,            // cups of the coffee machine
    VendingMachineBox = 3, // stock boxes that refill vending machines
    Game_CD = 4,           // game discs that console and VR sets wait for
};

} // namespace Ostrel

template <> struct Engine::EnumNames<Ostrel::CollectableObjectType> {
    static constexpr std::pair<Ostrel::CollectableObjectType, std::string_view> names[] = {
        {Ostrel::CollectableObjectType::None, "None"},
        {Ostrel::CollectableObjectType::Money, "Money"},
        {Ostrel::CollectableObjectType::Coffee, "Coffee"},
        {Ostrel::CollectableObjectType::VendingMachineBox, "VendingMachineBox"},
        {Ostrel::CollectableObjectType::Game_CD, "Game_CD"},
    };
    static constexpr bool defined = true;
};
