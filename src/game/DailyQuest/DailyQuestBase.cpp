/*
 * Implements the shared life of a daily quest, from start through counting to claim and reset.
 * Progress and flags are read from and written to the store on each call, and the state is derived
 * from them instead of being saved. Derived quests attach their event in StartQuest and detach it
 * in StopCounting, which completion and reset both call.
 */
#include "DailyQuest/DailyQuestBase.h"

#include "Currency/CurrencyManager.h"
#include "DailyQuest/DailyRecordState.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace Ostrel {

DailyQuestBase::~DailyQuestBase() = default;

int DailyQuestBase::CurrentProgress() const {
    return DailyRecordState::Get(Key("_progress"));
}
void DailyQuestBase::SetCurrentProgress(int progress) {
    DailyRecordState::Set(Key("_progress"), progress);
}
bool DailyQuestBase::IsActive() const {
    return DailyRecordState::GetFlag(Key("_active"));
}
void DailyQuestBase::SetIsActive(bool active) {
    DailyRecordState::SetFlag(Key("_active"), active);
}
bool DailyQuestBase::IsClaimed() const {
    return DailyRecordState::GetFlag(Key("_completed"));
}
void DailyQuestBase::SetIsClaimed(bool claimed) {
    DailyRecordState::SetFlag(Key("_completed"), claimed);
}

// Claimed is tested first, because a claimed quest still has its progress at the target and would
// otherwise read as Completed.
DailyQuestBase::QuestState DailyQuestBase::State() const {
    if (IsClaimed()) return QuestState::Claimed;
    if (IsCompleted()) return QuestState::Completed;
    return QuestState::Active;
}

void DailyQuestBase::StartQuest() {
    SetIsActive(true);
}

void DailyQuestBase::UpdateQuest() {
    // A quest at its target (completed earlier today, then started again) counts no further.
    if (IsCompleted()) {
        StopCounting();
        return;
    }
    // With a target of 3 and progress 2, this event stores 3 and completes the quest.
    SetCurrentProgress(CurrentProgress() + 1);
    if (CurrentProgress() >= TargetProgress) CompleteQuest();
}

void DailyQuestBase::CompleteQuest() {
    SetCurrentProgress(TargetProgress);
    Engine::Log::Info(QuestName + " Completed");
    // Detached before the event is raised, so listeners meet a quest that no longer counts.
    StopCounting();
    OnQuestCompleted.Raise();
}

bool DailyQuestBase::ClaimReward(CurrencySystem::CurrencyManager* currencyManager) {
    // Unfinished and already claimed quests both stop here, as does a missing manager, before
    // anything is written.
    if (!currencyManager || State() != QuestState::Completed) return false;
    // Flag and balance go to the same store in the same frame (see DailyRecordState).
    SetIsClaimed(true);
    currencyManager->AddHardCurrency(RewardAmount);
    OnQuestClaimed.Raise();
    return true;
}

void DailyQuestBase::ResetQuest() {
    // Detaches first, so a reset quest gathers no progress until it is started again.
    StopCounting();
    SetCurrentProgress(0);
    SetIsActive(false);
    SetIsClaimed(false);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Abstract<DailyQuestBase>("DailyQuestBase")
                                .Field("QuestName", &DailyQuestBase::QuestName)
                                .Field("TargetProgress", &DailyQuestBase::TargetProgress)
                                .Field("RewardAmount", &DailyQuestBase::RewardAmount)
                                .Field("QuestLevel", &DailyQuestBase::QuestLevel);
}

} // namespace Ostrel
