#pragma once
// MachineConfiguration: a service machine's usage time and what each customer pays for it.
#include "engine/content/ScriptableObject.h"

namespace Ostrel {

class MachineConfiguration : public Engine::ScriptableObject {
public:
    int CustomerUsageDuration = 10; // seconds a customer stays
    int RevenuePerCustomer = 10;
};

} // namespace Ostrel
