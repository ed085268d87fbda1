#pragma once
// CostConfig: the prices of one payment point. A zone's point charges entry 0; an upgrade point charges entry
// n + 1 for the upgrade from level n, so the last level it reaches is the number of entries minus 1.
#include "Currency/Cost.h"

#include "engine/content/ScriptableObject.h"

#include <string>
#include <vector>

namespace Ostrel::CurrencySystem {

class CostConfig : public Engine::ScriptableObject {
public:
    // When not empty, payment points send a completion event built from it.
    std::string ProgressionTrackingName;
    std::vector<Cost> Costs;
};

} // namespace Ostrel::CurrencySystem
