#pragma once
// DailyQuestManager: today's quests. On the game manager's date report it resets the pool and draws five
// quests on a new day, and on the same day takes back the quests drawn earlier (drawing afresh when none is
// found). It also keeps the countdown to midnight that the panel shows.
#include "DailyQuest/DailyQuestBase.h"
#include "DailyQuest/DailyQuestPool.h"
#include "DailyQuest/TimeToMidnight.h"
#include "Managers/ManagerBase.h"
#include "Utils/SceneInstance.h"

#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace Ostrel {

class DailyQuestManager : public ManagerBase {
public:
    static constexpr int kDailyQuestCount = 5;

    Engine::Ref<DailyQuestPool> dailyQuestPool; // editor-set

    static DailyQuestManager* Instance() { return instance_.Get(); }

    const std::vector<DailyQuestBase*>& DailyQuests() const { return dailyQuests_; }
    const std::string& RemainingTime() const { return remainingTime_; }
    // Raised after each new set of today's quests.
    Engine::Event<> OnDailyQuestsUpdated;

    // The date report's handler; the time is not used.
    void SetDailyQuests(bool isNewDay, const Engine::DateTime& lastUpdateTime);
    bool IsAnyQuestReadyToClaim() const;
    // Today's quests ordered by name, comparing the texts ordinally.
    std::vector<DailyQuestBase*> GetDailyQuestsOrderedByName() const;

    void Initialize() override {}
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void DrawNewQuests();
    void StopCounting();

    std::vector<DailyQuestBase*> dailyQuests_;
    std::string remainingTime_;
    TimeToMidnightText countdown_;
    Engine::SubscriptionId dateSubscription_ = 0;
    bool isDuplicate_ = false;
    static inline SceneInstance<DailyQuestManager, DuplicateRule::DestroyGameObject> instance_;
};

} // namespace Ostrel
