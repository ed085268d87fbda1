#pragma once
// DailyRecordState: the small integers that daily quests, the daily bonus and the shop offers keep per record
// ("DailyQuest_" + name + "_progress" and the like). They live in the key-value store, the store that also
// holds the balances, so a claimed flag and the currency it paid reach the disk in the same write: a kill
// never leaves a claimed reward unpaid, or an unclaimed one paid. Without a store the reads yield the default
// and writes are dropped.
#include <string>

namespace Ostrel::DailyRecordState {

int Get(const std::string& key, int defaultValue = 0);
void Set(const std::string& key, int value);
inline bool GetFlag(const std::string& key) {
    return Get(key, 0) == 1;
}
inline void SetFlag(const std::string& key, bool value) {
    Set(key, value ? 1 : 0);
}

} // namespace Ostrel::DailyRecordState
