/*
 * Runs the daily bonus streak. Each date update compares the last update's date with today and
 * then keeps, extends or restarts the streak. The streak day and week count live in the key-value
 * store, while the records carry their own active and claimed flags, from which the active list is
 * rebuilt. The finished list goes to the panel at once and to the event's subscribers half a
 * second later.
 */
#include "DailyBonus/DailyBonusManager.h"

#include "DailyBonus/DailyBonusUI.h"
#include "GameShell/GameManager.h"
#include "SaveUtility/SimpleSave.h"
#include "Utils/Logger.h"

#include "engine/async/Async.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace DailyBonus {

using Ostrel::SaveUtility::SimpleSave;

namespace {
// Both counts start at 1, which is also the answer when there is no store.
int ReadCount(const char* key) {
    SimpleSave* store = SimpleSave::Instance();
    return store ? store->GetData<int>(key, 1) : 1;
}
void WriteCount(const char* key, int value) {
    if (SimpleSave* store = SimpleSave::Instance()) store->SetData<int>(key, value);
}
} // namespace

int DailyBonusManager::DailyStreakCount() {
    // Clamped on reading, so a stored 0 counts as day 1 and a value above WEEK_DAY as the last
    // day.
    return std::clamp(ReadCount(dailyStreakCountKey), 1, WEEK_DAY);
}
void DailyBonusManager::SetDailyStreakCount(int day) {
    WriteCount(dailyStreakCountKey, std::min(day, WEEK_DAY));
}
int DailyBonusManager::WeeklyCount() {
    return std::max(1, ReadCount(weeklyCountKey));
}
void DailyBonusManager::SetWeeklyCount(int week) {
    WriteCount(weeklyCountKey, week);
}

// Compares dates without the time of day: from 23:50 to 00:10 the next morning is 1 day although
// only 20 minutes passed. The result is negative when the later date lies before the earlier one.
int DailyBonusManager::DaysBetween(const Engine::DateTime& earlier, const Engine::DateTime& later) {
    constexpr std::int64_t kDay = 24LL * 3600 * 1000;
    return static_cast<int>((later.Date().TotalMilliseconds() - earlier.Date().TotalMilliseconds()) / kDay);
}

void DailyBonusManager::Awake() {
    if (!instance_.Claim(this)) {
        // The flag keeps a duplicate's OnDestroy from unsubscribing or releasing the instance,
        // since it did neither subscribe nor claim.
        isDuplicate_ = true;
        return;
    }
    dateSubscription_ = Ostrel::GameManager::OnDateUpdated().Subscribe(
        this, [this](bool isNewDay, Engine::DateTime last) { HandleDateUpdate(isNewDay, last); });
}

void DailyBonusManager::OnDestroy() {
    if (isDuplicate_) return;
    Ostrel::GameManager::OnDateUpdated().Unsubscribe(dateSubscription_);
    instance_.Release(this);
}

DailyBonusSO* DailyBonusManager::GetActiveLastDailyBonus() const {
    // The last entry is the highest streak day, because LoadActiveList sorts by day and a newly
    // granted record is appended after that.
    return activeDailyBonusList_.empty() ? nullptr : activeDailyBonusList_.back();
}

DailyBonusSO* DailyBonusManager::GetDailyBonusByDay() const {
    const int day = DailyStreakCount();
    for (DailyBonusSO* record : activeDailyBonusList_)
        if (record->Day == day) return record;
    return nullptr;
}

void DailyBonusManager::HandleDateUpdate(bool /*isNewDay*/, const Engine::DateTime& lastUpdateDate) {
    if (!dailyBonusList) {
        Ostrel::Logging::Logger::Log("Daily bonus list is not assigned; no bonus today.",
                                     Ostrel::Logging::LogLevel::Error, this);
        return;
    }
    // Cleared before the cases are told apart, so that a clock set back leaves an empty list.
    activeDailyBonusList_.clear();
    const int days = DaysBetween(lastUpdateDate, Engine::Time::Now());
    // At least one whole day was missed, so the week multiplier is lost along with the streak.
    if (days >= 2) {
        HandleDailyBonusReset();
        SetWeeklyCount(1);
    } else if (days == 0) {
        SetActiveDailyBonus();
    } else if (days == 1) {
        // The stored streak day has not moved on yet, so after loading the list GetDailyBonusByDay
        // finds yesterday's record. With the streak at 3, a claimed record leads to day 4; an
        // unclaimed or missing one leads back to day 1, with the week count kept.
        LoadActiveList();
        DailyBonusSO* yesterday = GetDailyBonusByDay();
        if (yesterday && yesterday->IsClaimed())
            HandleNewDailyBonusGrant();
        else
            HandleDailyBonusReset();
    }
    // days < 0 (the clock went back): nothing changes and no bonus is served.
    isInitCompleted_ = true;
    if (DailyBonusUI* ui = dailyBonusUI.Get()) ui->HandleActiveDailyBonusListUpdate(activeDailyBonusList_);
    AnnounceListLater().Forget();
}

Engine::Task<void> DailyBonusManager::AnnounceListLater() {
    co_await Engine::Async::Delay(0.5f);
    // Reads the list after the wait, so subscribers get what it holds then, not what it held when
    // the task began.
    OnActiveDailyBonusListUpdate.Raise(activeDailyBonusList_);
}

void DailyBonusManager::HandleDailyBonusReset() {
    SetDailyStreakCount(1);
    // Resets the whole list, not just the active records, and does so before day 1 is drawn, so
    // the new record's active flag is set last.
    for (DailyBonusSO* record : dailyBonusList->Records())
        record->ResetDailyBonus();
    activeDailyBonusList_.clear();
    AddRandomDailyBonus(1);
}

void DailyBonusManager::LoadActiveList() {
    activeDailyBonusList_ = dailyBonusList->GetActiveList();
    // Today's record last: the served records in streak-day order.
    std::stable_sort(activeDailyBonusList_.begin(), activeDailyBonusList_.end(),
                     [](const DailyBonusSO* a, const DailyBonusSO* b) { return a->Day < b->Day; });
}

void DailyBonusManager::SetActiveDailyBonus() {
    LoadActiveList();
    // Draws only when nothing is active, so repeated updates on one day keep the record already
    // drawn.
    if (activeDailyBonusList_.empty()) AddRandomDailyBonus(DailyStreakCount());
}

void DailyBonusManager::HandleNewDailyBonusGrant() {
    const int day = DailyStreakCount();
    // Below WEEK_DAY the streak grows by one and the earlier records stay active. On the last day
    // the week count rises instead and the streak starts over at day 1, so the same days pay more.
    if (day < WEEK_DAY) {
        SetDailyStreakCount(day + 1);
        AddRandomDailyBonus(day + 1);
        return;
    }
    SetWeeklyCount(WeeklyCount() + 1);
    HandleDailyBonusReset();
}

void DailyBonusManager::AddRandomDailyBonus(int day) {
    DailyBonusSO* record = dailyBonusList->GetRandomByDay(day);
    // The streak day is already stored at this point. With no record for it, the next day's update
    // finds nothing claimed and restarts the streak.
    if (!record) {
        Ostrel::Logging::Logger::Log("No daily bonus record for day " + std::to_string(day) + ".",
                                     Ostrel::Logging::LogLevel::Warning, this);
        return;
    }
    // This flag is what lets LoadActiveList find the record again on later updates.
    record->SetIsActive(true);
    activeDailyBonusList_.push_back(record);
}

namespace {
// The two fields are set from content under these names; the list is required for serving a bonus,
// while the panel may be left empty.
const auto g_registration = Engine::TypeRegistry::Component<DailyBonusManager>("DailyBonusManager")
                                .Field("dailyBonusList", &DailyBonusManager::dailyBonusList)
                                .Field("dailyBonusUI", &DailyBonusManager::dailyBonusUI);
}

} // namespace DailyBonus
