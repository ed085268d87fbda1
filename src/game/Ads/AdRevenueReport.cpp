/*
 * Sends one paid impression to two receivers under the same event name. Without an attribution
 * instance, the analytics event still goes out.
 */
#include "Ads/AdRevenueReport.h"

#include "Analytics/GameAnalytics.h"
#include "SDK/AttributionInitializer.h"

#include <charconv>
#include <string>

namespace Ostrel::Ads {

void ReportAdRevenue(std::string_view prefix, const Engine::AdRevenue& revenue) {
    const std::string name = std::string(prefix) + revenue.currency;
    if (Engine::Attribution* attribution = SDK::AttributionInitializer::AttributionInstance()) {
        // Fixed notation can need over 300 characters for an extreme double, so the buffer leaves
        // room for that.
        char text[400]; // the shortest decimal that reads back as the same number
        auto end = std::to_chars(text, text + sizeof text, revenue.revenue, std::chars_format::fixed).ptr;
        attribution->SendEvent(name, std::string_view(text, static_cast<size_t>(end - text)));
    }
    Analytics::GameAnalytics::AddDesignEvent(name, revenue.revenue);
}

} // namespace Ostrel::Ads
