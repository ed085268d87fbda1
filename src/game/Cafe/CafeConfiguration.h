#pragma once
// CafeConfiguration: the café's name and its level table. Entry i of the thresholds is the total experience
// at which shown level i + 1 begins (entry 0 is never read); the number of entries is the number of levels.
// Entry N - 1 of the prizes is the soft-currency prize for completing shown level N, one for every level
// below the last.
#include "engine/content/ScriptableObject.h"

#include <string>
#include <vector>

namespace Ostrel::CafeSystem {

class CafeConfiguration : public Engine::ScriptableObject {
public:
    std::string CafeName;
    std::vector<int> CafeLevelExpThresholds;
    std::vector<int> CafeLevelUpPrizes;
};

} // namespace Ostrel::CafeSystem
