#pragma once
// The whole content of the key-value store: each key with the serialised bytes of its value.
#include "SaveUtility/ConcurrentByteMap.h"

namespace Ostrel::SaveUtility {

struct SaveData {
    ConcurrentByteMap Storage; // key 0

    bool operator==(const SaveData&) const = default;
};

} // namespace Ostrel::SaveUtility
