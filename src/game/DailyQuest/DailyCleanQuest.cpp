/*
 * Ties a quest's progress to the cleaning event: starting subscribes a handler that calls
 * UpdateQuest, and stopping removes it.
 */
#include "DailyQuest/DailyCleanQuest.h"

#include "DailyQuest/QuestEvents.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel {

void DailyCleanQuest::StartQuest() {
    DailyQuestBase::StartQuest();
    // Prevents a second subscription, which would count every cleaning twice.
    if (counting_ || IsCompleted()) return;
    // Kept as a member because unsubscribing needs the same handler.
    if (!counter_) counter_ = Callback<>::Handler(this, [this] { UpdateQuest(); });
    QuestEvents::OnCleaningCompleted += counter_;
    counting_ = true;
}

void DailyCleanQuest::StopCounting() {
    if (!counting_) return;
    QuestEvents::OnCleaningCompleted -= counter_;
    counting_ = false;
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Record<DailyCleanQuest>("DailyCleanQuest").Inherits<DailyQuestBase>();
}

} // namespace Ostrel
