/*
 * Picks quests out of the editor-set list. Each query goes through Quests(), which skips empty
 * references and repeats, and hands out plain pointers to the shared records, so a reset is seen
 * by whoever holds them.
 */
#include "DailyQuest/DailyQuestPool.h"

#include "Utils/Extensions.h"

#include "engine/content/TypeRegistry.h"

#include <algorithm>

namespace Ostrel {

std::vector<DailyQuestBase*> DailyQuestPool::Quests() const {
    std::vector<DailyQuestBase*> quests;
    // A quest listed twice keeps its first place, so one draw cannot return it twice.
    for (const Engine::Ref<DailyQuestBase>& q : DailyQuestsPool)
        if (DailyQuestBase* quest = q.Get();
            quest && std::find(quests.begin(), quests.end(), quest) == quests.end())
            quests.push_back(quest);
    return quests;
}

std::vector<DailyQuestBase*> DailyQuestPool::GetDailyQuests(int amount, bool checkLevel) const {
    std::vector<DailyQuestBase*> quests = Quests();
    // Checked before the cast below, where a negative amount would turn into a huge size_t.
    if (amount <= 0) return {};
    const size_t wanted = std::min(quests.size(), static_cast<size_t>(amount));
    if (!checkLevel) return Extensions::GetRandomElements(quests, static_cast<int>(wanted));
    // Stable, so levels 2, 1, 1 with an amount of 2 yield both level 1 quests in pool order.
    std::stable_sort(quests.begin(), quests.end(), [](const DailyQuestBase* a, const DailyQuestBase* b) {
        return a->QuestLevel < b->QuestLevel;
    });
    quests.resize(wanted);
    return quests;
}

void DailyQuestPool::ResetQuests() const {
    for (DailyQuestBase* quest : Quests())
        quest->ResetQuest();
}

std::vector<DailyQuestBase*> DailyQuestPool::GetActiveQuests() const {
    std::vector<DailyQuestBase*> active;
    for (DailyQuestBase* quest : Quests())
        if (quest->IsActive()) active.push_back(quest);
    return active;
}

namespace {
const auto g_registration = Engine::TypeRegistry::Record<DailyQuestPool>("DailyQuestPool")
                                .Field("DailyQuestsPool", &DailyQuestPool::DailyQuestsPool);
}

} // namespace Ostrel
