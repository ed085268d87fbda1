#pragma once
// The saved bills, kept as one value of the key-value store. The list itself may be absent.
#include "SaveUtility/MoneySaveData.h"

#include <optional>
#include <vector>

namespace Ostrel {

struct MoneySaveDataList {
    std::optional<std::vector<MoneySaveData>> MoneyDataList; // key 0

    bool operator==(const MoneySaveDataList&) const = default;
};

} // namespace Ostrel
