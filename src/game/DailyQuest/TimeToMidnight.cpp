/*
 * Computes the minutes left in the day and formats them, with a cached variant that compares
 * minute counts before building a new text.
 */
#include "DailyQuest/TimeToMidnight.h"

namespace Ostrel {

namespace {
int MinutesLeft(const Engine::DateTime& now) {
    const int secondsToday = now.hour * 3600 + now.minute * 60 + now.second;
    // Adding 59 rounds up: at 23:59:30 it is (30 + 59) / 60 = 1, and at 00:00:00 it is 1440, shown
    // as "24h 0m".
    return (24 * 3600 - secondsToday + 59) / 60;
}
std::string Format(int minutesLeft) {
    return std::to_string(minutesLeft / 60) + "h " + std::to_string(minutesLeft % 60) + "m";
}
} // namespace

std::string FormatTimeToMidnight(const Engine::DateTime& now) {
    return Format(MinutesLeft(now));
}

const std::string& TimeToMidnightText::At(const Engine::DateTime& now) {
    const int minutesLeft = MinutesLeft(now);
    // The count is at least 1 during a day, so the initial -1 forces the first formatting.
    if (minutesLeft != minutesLeft_) {
        minutesLeft_ = minutesLeft;
        text_ = Format(minutesLeft);
    }
    return text_;
}

} // namespace Ostrel
