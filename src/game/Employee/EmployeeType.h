#pragma once
// The kinds of employee; a work place's worker kind and the quests' hire and level-up filters use them.

namespace Ostrel {

enum class EmployeeType { Cleaner = 0, Repairer = 1, Carrier = 2, CDCarrier = 3, Cashier = 4, Any = 5 };

} // namespace Ostrel
