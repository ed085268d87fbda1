#pragma once
// Saved state of the café: its name (absent in a new record), level and total experience.
#include <optional>
#include <string>

namespace Ostrel::CafeSystem {

struct CafeData {
    std::optional<std::string> CafeName; // key 0
    int CafeLevel = 0;                   // key 1
    int CafeExperience = 0;              // key 2

    bool operator==(const CafeData&) const = default;
};

} // namespace Ostrel::CafeSystem
