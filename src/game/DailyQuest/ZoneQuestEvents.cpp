/*
 * Translates the purchase of a zone into quest events. Awake picks the zone and subscribes to its
 * OnZoneBought, and RaiseQuestEvents then walks the editor's list and invokes the matching
 * callback for each entry, so a quest must already be attached to count it.
 */
#include "DailyQuest/ZoneQuestEvents.h"

#include "DailyQuest/QuestEvents.h"
#include "Utils/Logger.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel {

void ZoneQuestEvents::Awake() {
    // The assigned zone wins; the component on the same object is only the fallback.
    Zone* target = zone ? zone.Get() : GetComponent<Zone>();
    if (!target) {
        Logging::Logger::Log("ZoneQuestEvents has no zone to follow.", Logging::LogLevel::Error, this);
        return;
    }
    target->OnZoneBought.Subscribe(this, [this] { RaiseQuestEvents(); });
}

void ZoneQuestEvents::RaiseQuestEvents() const {
    // Entries are raised in list order, and a kind listed twice is raised twice.
    for (ZoneQuestEvent e : questEvents) {
        switch (e) {
        case ZoneQuestEvent::HireEmployee:
            // The one event with an argument: employee quests compare it with their own kind,
            // while the unlock events ignore employeeType.
            QuestEvents::OnHireEmployee.Invoke(employeeType);
            break;
        case ZoneQuestEvent::UnlockPcRoom:
            QuestEvents::OnUnlockPcRoom.Invoke();
            break;
        case ZoneQuestEvent::UnlockConsoleRoom:
            QuestEvents::OnUnlockConsoleRoom.Invoke();
            break;
        case ZoneQuestEvent::UnlockPcSetup:
            QuestEvents::OnUnlockPcSetup.Invoke();
            break;
        case ZoneQuestEvent::UnlockConsoleSet:
            QuestEvents::OnUnlockConsoleSet.Invoke();
            break;
        }
    }
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<ZoneQuestEvents>("ZoneQuestEvents")
                                .Field("zone", &ZoneQuestEvents::zone)
                                .Field("questEvents", &ZoneQuestEvents::questEvents)
                                .Field("employeeType", &ZoneQuestEvents::employeeType);
}

} // namespace Ostrel
