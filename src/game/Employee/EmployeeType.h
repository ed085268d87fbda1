#pragma once
// The kinds of employee; a work place's worker kind and the quests' hire and level-up filters use them.
#include "engine/content/EnumNames.h"

namespace Ostrel {

enum class EmployeeType { Cleaner = 0, Repairer = 1, Carrier = 2, CDCarrier = 3, Cashier = 4, Any = 5 };

} // namespace Ostrel

template <> struct Engine::EnumNames<Ostrel::EmployeeType> {
    static constexpr std::pair<Ostrel::EmployeeType, std::string_view> names[] = {
        {Ostrel::EmployeeType::Cleaner, "Cleaner"}, {Ostrel::EmployeeType::Repairer, "Repairer"},
        {Ostrel::EmployeeType::Carrier, "Carrier"}, {Ostrel::EmployeeType::CDCarrier, "CDCarrier"},
        {Ostrel::EmployeeType::Cashier, "Cashier"}, {Ostrel::EmployeeType::Any, "Any"},
    };
    static constexpr bool defined = true;
};
