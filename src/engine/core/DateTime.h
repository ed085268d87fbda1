#pragma once
// A local calendar date and time (no time zone), as the game reads it from the device clock.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

struct DateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;

    auto operator<=>(const DateTime&) const = default;
    bool SameDate(const DateTime& o) const { return year == o.year && month == o.month && day == o.day; }
    int DayOfYear() const;
    // Milliseconds since 0001-01-01 00:00 of the proleptic Gregorian calendar.
    std::int64_t TotalMilliseconds() const;
    static DateTime FromTotalMilliseconds(std::int64_t ms);
    DateTime AddSeconds(double seconds) const;
    DateTime Date() const { return {year, month, day, 0, 0, 0, 0}; }
    // Seconds from `earlier` to this.
    double SecondsSince(const DateTime& earlier) const;
    bool IsValid() const;

    // "MM/dd/yyyy HH:mm:ss", the culture-independent form the game stores.
    std::string ToInvariantString() const;
    // Reads "MM/dd/yyyy HH:mm:ss" and ISO 8601 ("yyyy-MM-ddTHH:mm:ss[.fff]", 'T' or ' ', optional 'Z').
    static std::optional<DateTime> Parse(std::string_view text);
    // Current local time of the machine.
    static DateTime SystemNow();
    // The machine's local time at `secondsSinceEpoch` (Unix time), with the given milliseconds.
    static DateTime Local(std::int64_t secondsSinceEpoch, int millisecond = 0);
};

} // namespace Engine
