#include "Utils/Helpers.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Two-decimal text of a single-precision value, read the way number formatting reads a float: first to seven
// significant digits, then rounded half away from zero at the second decimal. So 1.005f (stored as
// 1.00499999...) shows as "1.01", and 999.999f as "1000.00". Only for non-negative values.
std::string TwoDecimals(float value) {
    char scientific[32];
    std::snprintf(scientific, sizeof scientific, "%.6e", static_cast<double>(value));
    // "d.dddddde+XX": the seven digits, whatever the locale's decimal point, then the exponent.
    std::int64_t digits = 0;
    const char* p = scientific;
    for (; *p != 'e' && *p != '\0'; ++p)
        if (*p >= '0' && *p <= '9') digits = digits * 10 + (*p - '0');
    int exponent = *p == 'e' ? std::atoi(p + 1) : 0;

    // value = digits * 10^(exponent - 6); hundredths = digits * 10^(exponent - 4).
    int shift = exponent - 4;
    std::int64_t hundredths = digits;
    if (shift >= 0) {
        for (int i = 0; i < shift; ++i)
            hundredths *= 10;
    } else if (shift < -7) {
        hundredths = 0; // below a thousandth: the seven digits round away entirely
    } else {
        std::int64_t divisor = 1;
        for (int i = 0; i < -shift; ++i)
            divisor *= 10;
        hundredths = digits / divisor;
        if ((digits % divisor) * 2 >= divisor) ++hundredths;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(hundredths / 100),
                  static_cast<long long>(hundredths % 100));
    return text;
}

} // namespace

std::string Helpers::FormatPrice(int price) {
    if (price >= 1000000) return TwoDecimals(static_cast<float>(price) / 1000000.0f) + "M";
    if (price >= 1000) return TwoDecimals(static_cast<float>(price) / 1000.0f) + "K";
    return std::to_string(price);
}
