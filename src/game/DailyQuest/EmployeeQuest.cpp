/*
 * Connects an employee quest to the event its subclass names through CountedEvent(). StartQuest
 * adds the handler and StopCounting removes it, with counting_ recording whether it is attached.
 */
#include "DailyQuest/EmployeeQuest.h"

#include "DailyQuest/QuestEvents.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel {

void EmployeeQuest::StartQuest() {
    DailyQuestBase::StartQuest();
    // A second start must not add the handler again, or one hire would count twice; a completed
    // quest has nothing left to count.
    if (counting_ || IsCompleted()) return;
    // Built once and kept, since StopCounting has to remove the same handler that was added.
    if (!counter_)
        counter_ = Callback<EmployeeType>::Handler(this, [this](EmployeeType type) {
            if (Counts(type)) UpdateQuest();
        });
    CountedEvent() += counter_;
    counting_ = true;
}

void EmployeeQuest::StopCounting() {
    if (!counting_) return;
    CountedEvent() -= counter_;
    counting_ = false;
}

Callback<EmployeeType>& HireEmployeeQuest::CountedEvent() const {
    return QuestEvents::OnHireEmployee;
}
Callback<EmployeeType>& EmployeeUpgradeQuest::CountedEvent() const {
    return QuestEvents::OnEmployeeLevelUp;
}

namespace {
const auto g_base = Engine::TypeRegistry::Abstract<EmployeeQuest>("EmployeeQuest")
                        .Inherits<DailyQuestBase>()
                        .Field("employeeType", &EmployeeQuest::employeeType);
const auto g_hire =
    Engine::TypeRegistry::Record<HireEmployeeQuest>("HireEmployeeQuest").Inherits<EmployeeQuest>();
const auto g_upgrade =
    Engine::TypeRegistry::Record<EmployeeUpgradeQuest>("EmployeeUpgradeQuest").Inherits<EmployeeQuest>();
} // namespace

} // namespace Ostrel
