#pragma once
// The countdown the daily panels show: hours and minutes left until the next local midnight, "{h}h {m}m".
// Minutes are rounded up, so the text reads "0h 1m" in the last minute and "14h 0m" at 10:00 sharp.
#include "engine/core/DateTime.h"

#include <string>

namespace Ostrel {

std::string FormatTimeToMidnight(const Engine::DateTime& now);

// The same text for panels that show it every frame: made again only when the minutes it shows change.
class TimeToMidnightText {
public:
    const std::string& At(const Engine::DateTime& now);

private:
    int minutesLeft_ = -1;
    std::string text_;
};

} // namespace Ostrel
