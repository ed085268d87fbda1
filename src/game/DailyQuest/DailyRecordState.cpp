/*
 * Forwards reads and writes to the save store, which is looked up on each call, so no pointer to
 * it is kept here.
 */
#include "DailyQuest/DailyRecordState.h"

#include "SaveUtility/SimpleSave.h"

namespace Ostrel::DailyRecordState {

int Get(const std::string& key, int defaultValue) {
    SaveUtility::SimpleSave* store = SaveUtility::SimpleSave::Instance();
    return store ? store->GetData<int>(key, defaultValue) : defaultValue;
}

void Set(const std::string& key, int value) {
    if (SaveUtility::SimpleSave* store = SaveUtility::SimpleSave::Instance()) store->SetData<int>(key, value);
}

} // namespace Ostrel::DailyRecordState
