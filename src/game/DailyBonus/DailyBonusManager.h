#pragma once
// DailyBonusManager: the seven-day login bonus. On each date report it works out how many calendar days
// have passed since the last one (years included): the same day keeps today's bonus, the next day advances
// the streak when yesterday's bonus was claimed (else restarts it at day 1), a skipped day restarts the
// streak and the week count. After day 7 a new week starts and every amount is multiplied by the week count.
// The streak day and week count are kept in the key-value store ("DailyStreakCount", "WeeklyCount").
#include "DailyBonus/DailyBonusListSO.h"
#include "Utils/SceneInstance.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

namespace DailyBonus {

class DailyBonusUI;

class DailyBonusManager : public Engine::Component {
public:
    static constexpr int WEEK_DAY = 7;
    static constexpr const char* dailyStreakCountKey = "DailyStreakCount";
    static constexpr const char* weeklyCountKey = "WeeklyCount";

    // Editor-set.
    Engine::Ref<DailyBonusListSO> dailyBonusList;
    Engine::Ref<DailyBonusUI> dailyBonusUI; // may be absent

    // The active list, 0.5 s after each date report was handled.
    Engine::Event<const std::vector<DailyBonusSO*>&> OnActiveDailyBonusListUpdate;

    static DailyBonusManager* Instance() { return instance_.Get(); }
    static int WeekDay() { return WEEK_DAY; }
    // Stored streak day, 1 to 7 (a write above 7 stores 7).
    static int DailyStreakCount();
    static void SetDailyStreakCount(int day);
    static int WeeklyCount();
    static void SetWeeklyCount(int week);

    bool IsInitCompleted() const { return isInitCompleted_; }
    // This streak's served records, today's last.
    const std::vector<DailyBonusSO*>& ActiveDailyBonusList() const { return activeDailyBonusList_; }
    // Today's record; null when none is served today.
    DailyBonusSO* GetActiveLastDailyBonus() const;
    // The active record whose Day is the streak day.
    DailyBonusSO* GetDailyBonusByDay() const;

    // The date report's handler; `isNewDay` is not used, the days are counted from `lastUpdateDate`.
    void HandleDateUpdate(bool isNewDay, const Engine::DateTime& lastUpdateDate);
    // Calendar days from `earlier` to `later` (negative when the clock went back).
    static int DaysBetween(const Engine::DateTime& earlier, const Engine::DateTime& later);

    void Awake() override;
    void OnDestroy() override;

private:
    void HandleDailyBonusReset();
    void LoadActiveList();
    void SetActiveDailyBonus();
    void HandleNewDailyBonusGrant();
    void AddRandomDailyBonus(int day);
    Engine::Task<void> AnnounceListLater();

    std::vector<DailyBonusSO*> activeDailyBonusList_;
    bool isInitCompleted_ = false;
    bool isDuplicate_ = false;
    Engine::SubscriptionId dateSubscription_ = 0;
    static inline Ostrel::SceneInstance<DailyBonusManager, Ostrel::DuplicateRule::DestroyComponent> instance_;
};

} // namespace DailyBonus
