// DateTime::Local keeps the calendar fields of the last second it worked out: every second read after
// another, earlier or later, comes out as the C library's local time for that second.
#include "engine/core/DateTime.h"

#include <gtest/gtest.h>

#include <ctime>

using Engine::DateTime;

namespace {

DateTime FromLibrary(std::time_t secs, int ms) {
    std::tm tm{};
    localtime_r(&secs, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms};
}

TEST(DateTimeLocal, EachSecondReadsAsTheLibrarysLocalTime) {
    // 2026-12-31 23:59:59 UTC and its neighbours, the same second twice, a step back, a day later, the epoch.
    const std::time_t base = 1798761599;
    const struct {
        std::time_t secs;
        int ms;
    } reads[] = {{base, 0},   {base, 999},         {base + 1, 5}, {base + 1, 6}, {base - 1, 7},
                 {base, 250}, {base + 86400, 500}, {0, 0},        {base + 2, 1}};
    for (const auto& r : reads) {
        SCOPED_TRACE(static_cast<long long>(r.secs));
        EXPECT_EQ(DateTime::Local(r.secs, r.ms), FromLibrary(r.secs, r.ms));
    }
}

TEST(DateTimeLocal, SystemNowMatchesTheClocksSecond) {
    // Read between two clock readings: it lies within that span, to the second.
    const std::time_t before = std::time(nullptr);
    const DateTime now = DateTime::SystemNow();
    const std::time_t after = std::time(nullptr);
    const DateTime low = FromLibrary(before, 0), high = FromLibrary(after, 999);
    EXPECT_LE(low, now);
    EXPECT_GE(high, now);
}

} // namespace
