/*
 * Defines the kinds of daily bonus and gives the engine a table of their names.
 */
#pragma once
// The kinds of daily bonus.
#include "engine/content/EnumNames.h"

namespace DailyBonus {

enum class DailyBonusType { HardCurrency = 0, SoftCurrency = 1, Vehicle = 2 };

} // namespace DailyBonus

// Each row pairs an enumerator with its text; a new kind needs its own row.
template <> struct Engine::EnumNames<DailyBonus::DailyBonusType> {
    static constexpr std::pair<DailyBonus::DailyBonusType, std::string_view> names[] = {
        {DailyBonus::DailyBonusType::HardCurrency, "HardCurrency"},
        {DailyBonus::DailyBonusType::SoftCurrency, "SoftCurrency"},
        {DailyBonus::DailyBonusType::Vehicle, "Vehicle"},
    };
    static constexpr bool defined = true;
};
