#pragma once
// ZoneQuestEvents: tells the daily quests what buying a zone gave the player. When `zone` (else the zone on
// the same object) is bought in play it raises each listed quest event once (a hire with `employeeType`, or a
// room or station unlocked); a zone restored as unlocked at start raises nothing.
#include "Employee/EmployeeType.h"
#include "Zone/Zone.h"

#include "engine/content/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Ostrel {

enum class ZoneQuestEvent { HireEmployee, UnlockPcRoom, UnlockConsoleRoom, UnlockPcSetup, UnlockConsoleSet };

class ZoneQuestEvents : public Engine::Component {
public:
    // Editor-set.
    Engine::Ref<Zone> zone;
    std::vector<ZoneQuestEvent> questEvents;
    EmployeeType employeeType = EmployeeType::Cleaner; // the hired kind

    ZoneQuestEvents() { SetReceivesUpdates(false); }
    void RaiseQuestEvents() const;

    void Awake() override;
};

} // namespace Ostrel

template <> struct Engine::EnumNames<Ostrel::ZoneQuestEvent> {
    static constexpr std::pair<Ostrel::ZoneQuestEvent, std::string_view> names[] = {
        {Ostrel::ZoneQuestEvent::HireEmployee, "HireEmployee"},
        {Ostrel::ZoneQuestEvent::UnlockPcRoom, "UnlockPcRoom"},
        {Ostrel::ZoneQuestEvent::UnlockConsoleRoom, "UnlockConsoleRoom"},
        {Ostrel::ZoneQuestEvent::UnlockPcSetup, "UnlockPcSetup"},
        {Ostrel::ZoneQuestEvent::UnlockConsoleSet, "UnlockConsoleSet"},
    };
    static constexpr bool defined = true;
};
