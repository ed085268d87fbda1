#pragma once
// What the analytics facade forwards to: one implementation per analytics back end.
#include "Analytics/AnalyticsTypes.h"

#include <string_view>

namespace Ostrel::Analytics {

class IAnalyticsProvider {
public:
    virtual ~IAnalyticsProvider() = default;
    virtual void Initialize() = 0;
    // `parameters` may be null (absent).
    virtual void TrackEvent(std::string_view eventName, const AnalyticsParameters* parameters) = 0;
    virtual void TrackProgressionEvent(ProgressionStatus status, std::string_view progression,
                                       const AnalyticsParameters* parameters) = 0;
    virtual void TrackResourceEvent(ResourceFlowType flowType, std::string_view currency, float amount,
                                    std::string_view itemType, std::string_view itemId) = 0;
    virtual void TrackError(ErrorSeverity severity, std::string_view message) = 0;
    virtual void SetUserProperty(std::string_view propertyName, std::string_view value) = 0;
};

} // namespace Ostrel::Analytics
