/*
 * Turns calendar dates into a plain count and back, and reads and writes them as text. Arithmetic
 * goes through TotalMilliseconds and FromTotalMilliseconds, which split a time into whole days and
 * a rest within the day, while the two civil-day functions map days to year, month and day. Parse
 * returns only what passes IsValid; the arithmetic expects fields already in range. The calendar
 * fields of the last local second are cached per thread.
 */
#include "engine/core/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace Engine {
namespace {
bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
// The month must be 1 to 12, as it indexes the table; IsValid tests the month before it calls
// this.
int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}
// Days from civil (Howard Hinnant's algorithm), relative to 1970-01-01.
std::int64_t DaysFromCivil(int y, int m, int d) {
    // Years run from March here: January and February count to the year before, so a leap day
    // comes last and shifts no other month.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are moved down first: -1 becomes -400 and
    // gives era -1, which keeps yoe within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The fraction is the number of days before the month, counted from March: 0 for March, 31 for
    // April, 61 for May.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}
// Undoes DaysFromCivil. Day 0 becomes 719468, which gives era 4, doe 135080, yoe 369, doy 306 and
// mp 10, and so 1 January 1970.
void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t yy = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}
const std::int64_t kEpochOffsetDays = DaysFromCivil(1, 1, 1);
constexpr std::int64_t kMsPerDay = 86400000;
} // namespace

bool DateTime::IsValid() const {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
           second >= 0 && second < 60 && millisecond >= 0 && millisecond < 1000;
}

int DateTime::DayOfYear() const {
    return static_cast<int>(DaysFromCivil(year, month, day) - DaysFromCivil(year, 1, 1)) + 1;
}

std::int64_t DateTime::TotalMilliseconds() const {
    std::int64_t days = DaysFromCivil(year, month, day) - kEpochOffsetDays;
    return days * kMsPerDay + ((hour * 60 + minute) * 60 + second) * 1000LL + millisecond;
}

DateTime DateTime::FromTotalMilliseconds(std::int64_t ms) {
    std::int64_t days = ms / kMsPerDay;
    std::int64_t rest = ms % kMsPerDay;
    // A remainder takes the sign of the dividend, but the time of day must not be negative: -1 ms
    // becomes rest 86399999 on day -1.
    if (rest < 0) {
        rest += kMsPerDay;
        --days;
    }
    DateTime t;
    CivilFromDays(days + kEpochOffsetDays, t.year, t.month, t.day);
    t.millisecond = static_cast<int>(rest % 1000);
    rest /= 1000;
    t.second = static_cast<int>(rest % 60);
    rest /= 60;
    t.minute = static_cast<int>(rest % 60);
    t.hour = static_cast<int>(rest / 60);
    return t;
}

DateTime DateTime::AddSeconds(double seconds) const {
    return FromTotalMilliseconds(TotalMilliseconds() + static_cast<std::int64_t>(seconds * 1000.0));
}

// Subtracts as integers before converting, so no milliseconds are lost; negative when the argument
// is the later time.
double DateTime::SecondsSince(const DateTime& earlier) const {
    return static_cast<double>(TotalMilliseconds() - earlier.TotalMilliseconds()) / 1000.0;
}

std::string DateTime::ToInvariantString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", month, day, year, hour, minute, second);
    return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    std::string s(text);
    DateTime t;
    char tail = 0;
    int consumed = 0;
    // %n stores the length read and is not counted in the result; comparing it with the size
    // rejects trailing text.
    if (std::sscanf(s.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%n", &t.month, &t.day, &t.year, &t.hour, &t.minute,
                    &t.second, &consumed) == 6 &&
        static_cast<size_t>(consumed) == s.size()) {
        if (t.IsValid()) return t;
        return std::nullopt;
    }
    // The failed attempt may have stored fields: from 2024-05-06 it takes 20 as the month before
    // the slash fails to match.
    t = DateTime{};
    char sep = 0;
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &t.year, &t.month, &t.day, &sep, &t.hour,
                    &t.minute, &t.second, &consumed) == 7 &&
        (sep == 'T' || sep == ' ')) {
        std::string_view rest = std::string_view(s).substr(static_cast<size_t>(consumed));
        if (!rest.empty() && rest[0] == '.') {
            size_t i = 1;
            int ms = 0, digits = 0;
            while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9') {
                if (digits < 3) ms = ms * 10 + (rest[i] - '0');
                ++digits;
                ++i;
            }
            if (digits == 0) return std::nullopt;
            // Scales short fractions to milliseconds: .5 becomes 500, while .1239 has already been
            // cut to 123.
            for (int d = digits; d < 3; ++d)
                ms *= 10;
            t.millisecond = ms;
            rest = rest.substr(i);
        }
        // The Z is accepted and dropped; the fields stay as written, with no time zone shift.
        if (rest == "Z") rest = {};
        (void)tail;
        if (rest.empty() && t.IsValid()) return t;
        return std::nullopt;
    }
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d%n", &t.year, &t.month, &t.day, &consumed) == 3 &&
        static_cast<size_t>(consumed) == s.size() && t.IsValid())
        return t;
    return std::nullopt;
}

DateTime DateTime::Local(std::int64_t secondsSinceEpoch, int millisecond) {
    // Several readers ask for the time each frame, mostly within one second: the calendar fields of the
    // last second are kept (per thread), as working them out through the time zone is the expensive part.
    struct Last {
        bool known = false;
        std::time_t secs = 0;
        std::tm tm{};
    };
    thread_local Last last;
    const auto secs = static_cast<std::time_t>(secondsSinceEpoch);
    // The flag is needed because 0 is itself a real time.
    if (!last.known || last.secs != secs) {
        std::tm tm{};
        localtime_r(&secs, &tm);
        last = {true, secs, tm};
    }
    const std::tm& tm = last.tm;
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millisecond};
}

DateTime DateTime::SystemNow() {
    auto now = std::chrono::system_clock::now();
    std::time_t secs = std::chrono::system_clock::to_time_t(now);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return Local(secs, static_cast<int>(ms));
}

} // namespace Engine
