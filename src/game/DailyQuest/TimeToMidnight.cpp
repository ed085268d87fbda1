#include "DailyQuest/TimeToMidnight.h"

namespace Ostrel {

std::string FormatTimeToMidnight(const Engine::DateTime& now) {
    const int secondsToday = now.hour * 3600 + now.minute * 60 + now.second;
    const int minutesLeft = (24 * 3600 - secondsToday + 59) / 60;
    return std::to_string(minutesLeft / 60) + "h " + std::to_string(minutesLeft % 60) + "m";
}

} // namespace Ostrel
