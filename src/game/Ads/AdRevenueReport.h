#pragma once
// What every ad loader does with a paid impression: an attribution event named prefix + currency with the
// revenue as a decimal text, then an analytics design event of the same name with the revenue.
#include "engine/services/AdsTypes.h"

#include <string_view>

namespace Ostrel::Ads {

void ReportAdRevenue(std::string_view prefix, const Engine::AdRevenue& revenue);

} // namespace Ostrel::Ads
