#pragma once
// QuestEvents: the game-wide notifications that daily quests count. Each is a callback property: a quest
// reads it, adds its handler and writes it back (see WorkPlaces/Callback.h); whoever raises one invokes it.
#include "Employee/EmployeeType.h"
#include "WorkPlaces/Callback.h"

namespace Ostrel {

class QuestEvents {
public:
    // The player finished a full cleaning of a station or a toilet.
    static inline Callback<> OnCleaningCompleted;
    static inline Callback<EmployeeType> OnHireEmployee;
    static inline Callback<EmployeeType> OnEmployeeLevelUp;
    static inline Callback<> OnUnlockPcRoom;
    static inline Callback<> OnUnlockConsoleRoom;
    static inline Callback<> OnUnlockPcSetup;
    static inline Callback<> OnUnlockConsoleSet;
};

} // namespace Ostrel
