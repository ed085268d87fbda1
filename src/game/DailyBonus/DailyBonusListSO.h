#pragma once
// DailyBonusListSO: every bonus record (editor record).
#include "DailyBonus/DailyBonusSO.h"

#include "engine/content/ScriptableObject.h"
#include "engine/core/Ref.h"

#include <vector>

namespace DailyBonus {

class DailyBonusListSO : public Engine::ScriptableObject {
public:
    std::vector<Engine::Ref<DailyBonusSO>> DailyBonusList; // editor-set

    std::vector<DailyBonusSO*> Records() const;
    // The records served in the current streak, in list order.
    std::vector<DailyBonusSO*> GetActiveList() const;
    // A uniformly random record for streak day `day`; null when there is none.
    DailyBonusSO* GetRandomByDay(int day) const;
};

} // namespace DailyBonus
