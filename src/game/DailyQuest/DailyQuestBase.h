#pragma once
// DailyQuestBase: one quest of the daily pool, an editor record. A started quest counts its game event until
// it reaches TargetProgress; the player then claims RewardAmount hard currency. Its state (progress, drawn
// today, claimed) is kept under "DailyQuest_" + QuestName + "_progress" / "_active" / "_completed", so
// quests that share a name share their state.
#include "engine/content/ScriptableObject.h"
#include "engine/core/Event.h"

#include <string>

namespace Ostrel::CurrencySystem {
class CurrencyManager;
}

namespace Ostrel {

class DailyQuestBase : public Engine::ScriptableObject {
public:
    enum class QuestState { Active = 0, Completed = 1, Claimed = 2 };

    // Editor-set.
    std::string QuestName = "Quest Name";
    int TargetProgress = 1;
    int RewardAmount = 5;
    int QuestLevel = 1; // orders the daily draw, lowest first

    // Shared by all quests.
    static inline Engine::Event<> OnQuestCompleted;
    static inline Engine::Event<> OnQuestClaimed;

    int CurrentProgress() const;
    void SetCurrentProgress(int progress);
    bool IsActive() const;
    void SetIsActive(bool active);
    bool IsClaimed() const;
    void SetIsClaimed(bool claimed);
    bool IsCompleted() const { return CurrentProgress() >= TargetProgress; }
    QuestState State() const;

    // Marks the quest drawn today and attaches its counter (once, however often it is started).
    virtual void StartQuest();
    // One more event.
    virtual void UpdateQuest();
    // At its target: logs QuestName + " Completed", raises OnQuestCompleted and detaches the counter.
    virtual void CompleteQuest();
    // Pays a completed, unclaimed quest once and marks it claimed; anything else pays nothing (false).
    virtual bool ClaimReward(CurrencySystem::CurrencyManager* currencyManager);
    // Progress 0, not drawn, not claimed; the counter detached.
    virtual void ResetQuest();
    // Detaches the counter from its game event.
    virtual void StopCounting() {}

    ~DailyQuestBase() override = 0;

protected:
    std::string Key(const char* suffix) const { return "DailyQuest_" + QuestName + suffix; }
};

} // namespace Ostrel
