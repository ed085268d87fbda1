#pragma once
// DailyQuestPool: every quest the days can draw from (editor record).
#include "DailyQuest/DailyQuestBase.h"

#include "engine/content/ScriptableObject.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Ostrel {

class DailyQuestPool : public Engine::ScriptableObject {
public:
    std::vector<Engine::Ref<DailyQuestBase>> DailyQuestsPool; // editor-set

    // With checkLevel: the `amount` quests of the lowest QuestLevel (pool order among equal levels), or the
    // whole pool when it holds fewer. Without: `amount` distinct quests at random.
    std::vector<DailyQuestBase*> GetDailyQuests(int amount, bool checkLevel) const;
    // Every quest of the pool back to progress 0, not drawn, not claimed.
    void ResetQuests() const;
    // The drawn quests, in pool order.
    std::vector<DailyQuestBase*> GetActiveQuests() const;

private:
    std::vector<DailyQuestBase*> Quests() const;
};

} // namespace Ostrel
