#pragma once
// TipsMoneyStack: a stack that only receives bills restored near it, with the base overflow rule.
#include "Money/MoneyStackBase.h"

namespace Ostrel {

class TipsMoneyStack : public MoneyStackBase {};

} // namespace Ostrel
