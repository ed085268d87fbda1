#pragma once
// Saved state of a zone, by the state's name. Declared with its formatter; nothing saves it.
#include <optional>
#include <string>

namespace Ostrel {

struct ZoneData {
    std::optional<std::string> ZoneState = "Hidden"; // key 0

    bool operator==(const ZoneData&) const = default;
};

} // namespace Ostrel
