#pragma once
// DailyCleanQuest: counts the player's full cleanings of stations and toilets.
#include "DailyQuest/DailyQuestBase.h"
#include "WorkPlaces/Callback.h"

namespace Ostrel {

class DailyCleanQuest : public DailyQuestBase {
public:
    void StartQuest() override;
    void StopCounting() override;

private:
    Callback<>::Handler counter_;
    bool counting_ = false;
};

} // namespace Ostrel
