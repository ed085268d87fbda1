/*
 * Answers queries over the list of bonus records. The other two methods build on Records, so empty
 * references are filtered out in one place.
 */
#include "DailyBonus/DailyBonusListSO.h"

#include "Utils/Extensions.h"

#include "engine/content/TypeRegistry.h"

namespace DailyBonus {

// The pointers are not owned by the caller; the order of the list is kept.
std::vector<DailyBonusSO*> DailyBonusListSO::Records() const {
    std::vector<DailyBonusSO*> records;
    for (const Engine::Ref<DailyBonusSO>& r : DailyBonusList)
        if (DailyBonusSO* record = r.Get()) records.push_back(record);
    return records;
}

std::vector<DailyBonusSO*> DailyBonusListSO::GetActiveList() const {
    std::vector<DailyBonusSO*> active;
    for (DailyBonusSO* record : Records())
        if (record->IsActive()) active.push_back(record);
    return active;
}

DailyBonusSO* DailyBonusListSO::GetRandomByDay(int day) const {
    std::vector<DailyBonusSO*> ofDay;
    for (DailyBonusSO* record : Records())
        if (record->Day == day) ofDay.push_back(record);
    // Several records may share a day, and one of them is drawn. The empty case is caught before
    // the draw, as there is nothing to pick from.
    return ofDay.empty() ? nullptr : Extensions::GetRandom(ofDay);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Record<DailyBonusListSO>("DailyBonusListSO")
                                .Field("DailyBonusList", &DailyBonusListSO::DailyBonusList);
}

} // namespace DailyBonus
