#pragma once
// The per-level numbers of an employee, each list indexed by the employee's level (entry 0 for level 0).
// Every kind reads the common walking speed and one list of its own from its subtype.
#include "engine/content/ScriptableObject.h"

#include <string>
#include <vector>

namespace Ostrel {

class EmployeeConfig : public Engine::ScriptableObject {
public:
    std::vector<float> moveSpeedPerLevel{3.5f}; // navigation speed, metres per second

    // Entry `level` of a per-level list. A level past the end reads the last entry and an empty list
    // `fallback`, so a short list in content slows nobody to a stop; `CoversLevel` tells the owner to log it.
    template <class V> static V AtLevel(const std::vector<V>& list, int level, V fallback) {
        if (list.empty()) return fallback;
        if (level < 0) return list.front();
        if (static_cast<size_t>(level) >= list.size()) return list.back();
        return list[static_cast<size_t>(level)];
    }
    // Whether the lists hold an entry for `level`; `missing` names the first one that does not.
    virtual bool CoversLevel(int level, std::string& missing) const;
};

class CarrierConfig : public EmployeeConfig {
public:
    std::vector<int> carryCapacityPerLevel{1}; // boxes the carrier may hold
    bool CoversLevel(int level, std::string& missing) const override;
};

class CDCarrierConfig : public EmployeeConfig {
public:
    std::vector<int> carryCapacityPerLevel{1}; // discs the disc carrier may hold
    bool CoversLevel(int level, std::string& missing) const override;
};

class CleanerConfig : public EmployeeConfig {
public:
    std::vector<float> cleaningSpeedPerLevel{0.25f}; // cleanliness gained per second
    bool CoversLevel(int level, std::string& missing) const override;
};

// The repairer reads its list one level behind (see RepairerEmployee::RepairingSpeed).
class RepairerConfig : public EmployeeConfig {
public:
    std::vector<float> repairSpeedPerLevel{0.25f}; // maintenance gained per second
    bool CoversLevel(int level, std::string& missing) const override;
};

} // namespace Ostrel
