/*
 * Turns the game manager's date report into today's list of quests and keeps the countdown text
 * current. A report ends the old quests' counting, refills dailyQuests_ from the pool, starts each
 * quest and only then raises OnDailyQuestsUpdated, so listeners read a finished list. The list
 * holds plain pointers to the pool's records, so the queries see their live state.
 */
#include "DailyQuest/DailyQuestManager.h"

#include "DailyQuest/TimeToMidnight.h"
#include "GameShell/GameManager.h"
#include "Utils/Logger.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace Ostrel {

void DailyQuestManager::Awake() {
    // A copy that loses the claim leaves before subscribing, and the flag makes its OnDestroy skip
    // the teardown of things it never set up.
    if (!instance_.Claim(this)) {
        isDuplicate_ = true;
        return;
    }
    // Gives RemainingTime() a text before the first Update.
    remainingTime_ = FormatTimeToMidnight(Engine::Time::Now());
    dateSubscription_ = GameManager::OnDateUpdated().Subscribe(
        this, [this](bool isNewDay, Engine::DateTime last) { SetDailyQuests(isNewDay, last); });
}

void DailyQuestManager::SetDailyQuests(bool isNewDay, const Engine::DateTime& /*lastUpdateTime*/) {
    DailyQuestPool* pool = dailyQuestPool.Get();
    if (!pool) {
        Logging::Logger::Log("Daily quest pool is not assigned; no quests today.", Logging::LogLevel::Error,
                             this);
        return;
    }
    // Has to come before the clear: the old pointers are needed to take the counters off, or a
    // quest not drawn again would go on counting.
    StopCounting();
    dailyQuests_.clear();
    if (isNewDay) {
        DrawNewQuests();
    } else {
        dailyQuests_ = pool->GetActiveQuests();
        if (dailyQuests_.empty()) DrawNewQuests();
    }
    for (DailyQuestBase* quest : dailyQuests_)
        quest->StartQuest();
    OnDailyQuestsUpdated.Raise();
}

void DailyQuestManager::DrawNewQuests() {
    DailyQuestPool* pool = dailyQuestPool.Get();
    // Resetting before the draw clears the earlier drawn marks, so a later report on the same day
    // takes back only the new quests.
    pool->ResetQuests();
    dailyQuests_ = pool->GetDailyQuests(kDailyQuestCount, true);
}

bool DailyQuestManager::IsAnyQuestReadyToClaim() const {
    return std::any_of(dailyQuests_.begin(), dailyQuests_.end(), [](const DailyQuestBase* q) {
        return q->State() == DailyQuestBase::QuestState::Completed;
    });
}

std::vector<DailyQuestBase*> DailyQuestManager::GetDailyQuestsOrderedByName() const {
    // Sorts a copy, so dailyQuests_ keeps the order in which the pool gave it.
    std::vector<DailyQuestBase*> quests = dailyQuests_;
    std::stable_sort(quests.begin(), quests.end(), [](const DailyQuestBase* a, const DailyQuestBase* b) {
        return a->QuestName < b->QuestName;
    });
    return quests;
}

void DailyQuestManager::Update() {
    // A short text: it stays in the string's own buffer, so this allocates nothing.
    remainingTime_ = countdown_.At(Engine::Time::Now());
}

void DailyQuestManager::StopCounting() {
    for (DailyQuestBase* quest : dailyQuests_)
        quest->StopCounting();
}

void DailyQuestManager::OnDestroy() {
    if (isDuplicate_) return;
    GameManager::OnDateUpdated().Unsubscribe(dateSubscription_);
    // The quests are records that outlive the scene: their counters must not stay on the game's events.
    StopCounting();
    dailyQuests_.clear();
    instance_.Release(this);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<DailyQuestManager>("DailyQuestManager")
                                .Inherits<ManagerBase>()
                                .Field("dailyQuestPool", &DailyQuestManager::dailyQuestPool);
}

} // namespace Ostrel
