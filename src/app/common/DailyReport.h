#pragma once
// DailyReport: after each date report of the game manager, one line on what the day holds: the local time,
// today's quests with their progress, the daily bonus's streak day, week and today's record, and the shop's
// offers. The hosts print it so that runs across midnight show the new day.
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"

#include <ostream>
#include <string>

namespace App {

class DailyReport {
public:
    DailyReport();
    ~DailyReport();
    DailyReport(const DailyReport&) = delete;
    DailyReport& operator=(const DailyReport&) = delete;

    // The line of the day as the game holds it now.
    static std::string Describe();
    // Prints the line once after each date report (call after each frame).
    void PrintWhenDue(std::ostream& out);

private:
    bool due_ = false;
    Engine::SubscriptionId subscription_ = 0;
};

} // namespace App
