#pragma once
// WorkstationConfiguration: the numbers of one station level, carried by its level object.
#include "engine/content/ScriptableObject.h"

namespace Ostrel::Workstation {

class WorkstationConfiguration : public Engine::ScriptableObject {
public:
    int CustomerUsageDuration = 10;               // seconds a customer stays
    int CustomerLimitForCleanlinessDepletion = 2; // uses from clean to empty
    int RevenuePerCustomer = 10;
    int MinimumTipAmount = 1;
    int MaximumTipAmount = 4;
};

} // namespace Ostrel::Workstation
