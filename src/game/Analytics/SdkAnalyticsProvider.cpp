/*
 * Translates the facade's events into GameAnalytics calls. Initialize sets the build and then
 * starts the SDK, except on iPhone, where the tracking answer is passed to one handler per status.
 * A progression event goes out either with a score or with two further texts, while the other
 * events each have a single form. Events need not wait for the start, because GameAnalytics queues
 * early ones.
 */
#include "Analytics/SdkAnalyticsProvider.h"

#include "Analytics/GameAnalytics.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <memory>
#include <string>

namespace Ostrel::Analytics {
namespace {

// The text of a parameter, or nothing when it is missing or not a text.
const std::string* TextOf(const AnalyticsParameters& parameters, std::string_view key) {
    // The map's std::less<> lets the string_view be looked up without building a string.
    auto it = parameters.find(key);
    // A value of another kind counts as missing: "progression02" stored as the int 2 gives null.
    return it == parameters.end() ? nullptr : std::get_if<std::string>(&it->second);
}

} // namespace

void SdkAnalyticsProvider::StartSdk() {
    GameAnalytics::Start();
    Engine::Log::Info("The analytics SDK has started.");
}

void SdkAnalyticsProvider::Initialize() {
    // Set ahead of the platform test, so the build is known before either path can start the SDK.
    Engine::Analytics::SetBuild(Engine::Application::Version());
    if (Engine::Application::Platform() == "iPhone") {
        // The provider lives as long as the service; the answer comes at once.
        Engine::Analytics::RequestTrackingAuthorization([this](Engine::GATrackingAuthorizationStatus status) {
            switch (status) {
            case Engine::GATrackingAuthorizationStatus::NotDetermined:
                OnTrackingAuthorizationNotDetermined();
                break;
            case Engine::GATrackingAuthorizationStatus::Restricted:
                OnTrackingAuthorizationRestricted();
                break;
            case Engine::GATrackingAuthorizationStatus::Denied:
                OnTrackingAuthorizationDenied();
                break;
            case Engine::GATrackingAuthorizationStatus::Authorized:
                OnTrackingAuthorizationAuthorized();
                break;
            }
        });
    } else {
        StartSdk();
    }
}

// Returns 0 for null parameters, a missing "score" or one that is not an int, so callers cannot
// tell these from a real score of 0. A double 12.5 or the text "12" also gives 0.
int SdkAnalyticsProvider::GetEventValue(const AnalyticsParameters* parameters) {
    if (!parameters) return 0;
    auto it = parameters->find("score");
    if (it == parameters->end()) return 0;
    const int* score = std::get_if<int>(&it->second);
    return score ? *score : 0;
}

Engine::GAProgressionStatus SdkAnalyticsProvider::MapProgressionStatus(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::Start:
        return Engine::GAProgressionStatus::Start;
    case ProgressionStatus::Complete:
        return Engine::GAProgressionStatus::Complete;
    case ProgressionStatus::Fail:
        return Engine::GAProgressionStatus::Fail;
    }
    // Reached only by a value cast from outside the enum. With no default case above, compilers
    // can warn when a new status is left unmapped.
    return Engine::GAProgressionStatus::Undefined;
}

void SdkAnalyticsProvider::TrackEvent(std::string_view eventName, const AnalyticsParameters* parameters) {
    // Only the score travels with the event: a "score" of 7 beside a "level" text sends the name
    // and 7, and the level is left out.
    GameAnalytics::AddDesignEvent(eventName, GetEventValue(parameters));
}

void SdkAnalyticsProvider::TrackProgressionEvent(ProgressionStatus status, std::string_view progression,
                                                 const AnalyticsParameters* parameters) {
    // Without parameters there is neither a score nor texts, so nothing is sent and nothing is
    // logged.
    if (!parameters) return;
    const Engine::GAProgressionStatus sdkStatus = MapProgressionStatus(status);
    // A non-zero score wins over the texts: with "score" 250 and "progression02" present, only the
    // progression and 250 are sent. A score of 0 falls through to the form with texts.
    if (int value = GetEventValue(parameters); value != 0) {
        GameAnalytics::AddProgressionEvent(sdkStatus, progression, value);
        return;
    }
    const std::string* second = TextOf(*parameters, "progression02");
    const std::string* third = TextOf(*parameters, "progression03");
    // One text is not enough; the event is dropped with a logged error if either is absent.
    if (!second || !third) {
        Engine::Log::Error("The progression event \"" + std::string(progression) +
                           "\" needs the texts \"progression02\" and \"progression03\"; it is not sent.");
        return;
    }
    // Both pointers refer into the caller's map. GameAnalytics copies the texts, so the map need
    // not outlive this call even when the event is queued.
    GameAnalytics::AddProgressionEvent(sdkStatus, progression, *second, *third);
}

void SdkAnalyticsProvider::TrackResourceEvent(ResourceFlowType flowType, std::string_view currency,
                                              float amount, std::string_view itemType,
                                              std::string_view itemId) {
    // A value outside the two known flows is sent as Undefined, not taken for a Sink.
    const auto flow = flowType == ResourceFlowType::Source ? Engine::GAResourceFlowType::Source
                      : flowType == ResourceFlowType::Sink ? Engine::GAResourceFlowType::Sink
                                                           : Engine::GAResourceFlowType::Undefined;
    GameAnalytics::AddResourceEvent(flow, currency, amount, itemType, itemId);
}

void SdkAnalyticsProvider::TrackError(ErrorSeverity severity, std::string_view message) {
    // Any severity other than Critical is sent as Error.
    GameAnalytics::AddErrorEvent(severity == ErrorSeverity::Critical ? Engine::GAErrorSeverity::Critical
                                                                     : Engine::GAErrorSeverity::Error,
                                 message);
}

void SdkAnalyticsProvider::SetUserProperty(std::string_view propertyName, std::string_view value) {
    // The value is written to the log in full, and no SDK call is made.
    Engine::Log::Info("The analytics SDK has no user properties; \"" + std::string(propertyName) + "\" = \"" +
                      std::string(value) + "\" is not sent.");
}

} // namespace Ostrel::Analytics
