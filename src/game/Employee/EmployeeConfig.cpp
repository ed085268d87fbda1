/*
 * Checks whether the per-level lists reach a given level. Each subtype first asks EmployeeConfig
 * about the walking speed and then tests its own list through Covers, so the caller gets the name
 * of the first list that is too short. The registrations at the end expose the lists to content.
 */
#include "Employee/EmployeeConfig.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel {

namespace {
template <class V>
bool Covers(const std::vector<V>& list, int level, const char* name, std::string& missing) {
    // The sign is tested before the cast, since -1 as size_t would become a huge number. A list of
    // three entries covers levels 0 to 2; level 3 returns false and names the list. On success
    // `missing` is left untouched.
    if (level >= 0 && static_cast<size_t>(level) < list.size()) return true;
    missing = name;
    return false;
}
} // namespace

bool EmployeeConfig::CoversLevel(int level, std::string& missing) const {
    return Covers(moveSpeedPerLevel, level, "moveSpeedPerLevel", missing);
}

bool CarrierConfig::CoversLevel(int level, std::string& missing) const {
    // The && stops at the first failure, so a short walking speed list is reported and the second
    // name does not overwrite it.
    return EmployeeConfig::CoversLevel(level, missing) &&
           Covers(carryCapacityPerLevel, level, "carryCapacityPerLevel", missing);
}

bool CDCarrierConfig::CoversLevel(int level, std::string& missing) const {
    return EmployeeConfig::CoversLevel(level, missing) &&
           Covers(carryCapacityPerLevel, level, "carryCapacityPerLevel", missing);
}

bool CleanerConfig::CoversLevel(int level, std::string& missing) const {
    return EmployeeConfig::CoversLevel(level, missing) &&
           Covers(cleaningSpeedPerLevel, level, "cleaningSpeedPerLevel", missing);
}

// Levels 0 and 1 both read the first entry, so level n needs n entries (at least one).
bool RepairerConfig::CoversLevel(int level, std::string& missing) const {
    // Only the repair list is shifted. At level 3 it is checked at index 2 and needs three
    // entries, while the walking speed list is checked at index 3 and needs four.
    return EmployeeConfig::CoversLevel(level, missing) &&
           Covers(repairSpeedPerLevel, level > 0 ? level - 1 : 0, "repairSpeedPerLevel", missing);
}

namespace {
const auto g_employee = Engine::TypeRegistry::Record<EmployeeConfig>("EmployeeConfig")
                            .Field("moveSpeedPerLevel", &EmployeeConfig::moveSpeedPerLevel);
// Naming the base record brings in moveSpeedPerLevel, so each subtype registers only its own list.
const auto g_carrier = Engine::TypeRegistry::Record<CarrierConfig>("CarrierConfig")
                           .Inherits<EmployeeConfig>()
                           .Field("carryCapacityPerLevel", &CarrierConfig::carryCapacityPerLevel);
const auto g_cdCarrier = Engine::TypeRegistry::Record<CDCarrierConfig>("CDCarrierConfig")
                             .Inherits<EmployeeConfig>()
                             .Field("carryCapacityPerLevel", &CDCarrierConfig::carryCapacityPerLevel);
const auto g_cleaner = Engine::TypeRegistry::Record<CleanerConfig>("CleanerConfig")
                           .Inherits<EmployeeConfig>()
                           .Field("cleaningSpeedPerLevel", &CleanerConfig::cleaningSpeedPerLevel);
const auto g_repairer = Engine::TypeRegistry::Record<RepairerConfig>("RepairerConfig")
                            .Inherits<EmployeeConfig>()
                            .Field("repairSpeedPerLevel", &RepairerConfig::repairSpeedPerLevel);
} // namespace

} // namespace Ostrel
