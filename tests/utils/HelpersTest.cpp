#include "Utils/Helpers.h"

#include <gtest/gtest.h>

#include <climits>

TEST(HelpersFormatPrice, ShowsThousandsAndMillionsWithTwoDecimals) {
    struct Case {
        int price;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {-5, "-5"},
        {-1500, "-1500"},
        {INT_MIN, "-2147483648"},
        {1000, "1.00K"},
        {1234, "1.23K"},
        {1005, "1.01K"},      // 1.005f is stored just below 1.005 but reads as 1.005000 to seven digits
        {999999, "1000.00K"}, // 999.999 rounded to two decimals
        {1000000, "1.00M"},
        {1500000, "1.50M"},
        {123456789, "123.46M"},
        {INT_MAX, "2147.48M"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Helpers::FormatPrice(c.price), c.text) << c.price;
}
