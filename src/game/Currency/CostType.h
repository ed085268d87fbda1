/*
 * Ties each currency to a fixed number and to the name that stands for it in content.
 */
#pragma once
// The two currencies a price can be in.
#include "engine/content/EnumNames.h"

#include <cstdint>

namespace Ostrel::CurrencySystem {

enum class CostType : std::int32_t { SoftCurrency = 0, HardCurrency = 1 };

} // namespace Ostrel::CurrencySystem

template <> struct Engine::EnumNames<Ostrel::CurrencySystem::CostType> {
    // A currency added to the enum needs a row here too, or its name has no match.
    static constexpr std::pair<Ostrel::CurrencySystem::CostType, std::string_view> names[] = {
        {Ostrel::CurrencySystem::CostType::SoftCurrency, "SoftCurrency"},
        {Ostrel::CurrencySystem::CostType::HardCurrency, "HardCurrency"},
    };
    static constexpr bool defined = true;
};
