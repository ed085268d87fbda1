#pragma once
// SdkAnalyticsProvider: the facade's provider over the game-analytics SDK (through GameAnalytics, so that
// nothing sent before the SDK starts is lost). An event's value is its "score" parameter when that holds an
// integer, else 0.
#include "Analytics/IAnalyticsProvider.h"

#include "engine/services/Analytics.h"

namespace Ostrel::Analytics {

class SdkAnalyticsProvider : public IAnalyticsProvider {
public:
    void Initialize() override;
    void TrackEvent(std::string_view eventName, const AnalyticsParameters* parameters) override;
    // With a value: a one-part event with that value. Without: three parts, the progression and the texts of
    // "progression02" and "progression03"; a missing one is logged and nothing is sent.
    void TrackProgressionEvent(ProgressionStatus status, std::string_view progression,
                               const AnalyticsParameters* parameters) override;
    void TrackResourceEvent(ResourceFlowType flowType, std::string_view currency, float amount,
                            std::string_view itemType, std::string_view itemId) override;
    void TrackError(ErrorSeverity severity, std::string_view message) override;
    // The SDK has no user properties: only a log line.
    void SetUserProperty(std::string_view propertyName, std::string_view value) override;

    virtual void OnTrackingAuthorizationNotDetermined() { StartSdk(); }
    virtual void OnTrackingAuthorizationRestricted() { StartSdk(); }
    virtual void OnTrackingAuthorizationDenied() { StartSdk(); }
    virtual void OnTrackingAuthorizationAuthorized() { StartSdk(); }

    static int GetEventValue(const AnalyticsParameters* parameters);
    static Engine::GAProgressionStatus MapProgressionStatus(ProgressionStatus status);

private:
    static void StartSdk();
};

} // namespace Ostrel::Analytics
