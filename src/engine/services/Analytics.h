#pragma once
// The game-analytics SDK, as a local stand-in. It takes the same calls as the real SDK and keeps to its
// rules: the build is set before Initialize, events before Initialize are dropped, and so are events with
// arguments the SDK refuses (an empty progression part, an undefined status, ...). Every call that sends or
// sets something is recorded in order, dropped ones too (marked with the reason and logged as a warning), in
// memory for tests and as one JSON line per call in "analytics.jsonl" in the persistent data folder. Queries
// (IsInitialized, the remote configuration) are not recorded.
//
// Remote configuration comes from "remote-config.json" in the data folder, a flat JSON object of texts, read
// at Initialize. The configuration is ready only when that file exists and holds a JSON object, the way the
// real SDK is ready only once its server has answered: with no file the game runs as if offline. Values that
// are not texts are left out with a warning.
//
// Any thread may call the SDK.
#include "engine/core/DateTime.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class GAProgressionStatus { Undefined, Start, Complete, Fail };
enum class GAAdAction { Undefined, Clicked, FailedShow, RewardReceived };
enum class GAAdType { Undefined, Interstitial, RewardedVideo };
enum class GAResourceFlowType { Undefined, Source, Sink };
enum class GAErrorSeverity { Undefined, Error, Critical };
// The answers to the tracking-authorisation request (iOS).
enum class GATrackingAuthorizationStatus { NotDetermined, Restricted, Denied, Authorized };

enum class AnalyticsEventKind {
    SetBuild,
    TrackingAuthorization,
    Initialize,
    Progression,
    Design,
    Ad,
    Resource,
    Error
};

// One recorded call. Only the fields of its kind are set.
struct AnalyticsEvent {
    AnalyticsEventKind kind = AnalyticsEventKind::Design;
    std::string rejected; // why the SDK dropped the call; empty when it took it
    DateTime time;        // local time of the call

    std::string build;                                // SetBuild
    GATrackingAuthorizationStatus authorization = {}; // TrackingAuthorization: the answer
    GAProgressionStatus status = {};                  // Progression
    std::vector<std::string> parts;                   // Progression: one to three parts
    std::optional<int> score;                         // Progression
    std::string eventId;                              // Design
    std::optional<double> value;                      // Design
    GAAdAction adAction = {};                         // Ad
    GAAdType adType = {};                             // Ad
    std::string adSdkName, adPlacement;               // Ad
    GAResourceFlowType flowType = {};                 // Resource
    std::string currency;                             // Resource
    float amount = 0;                                 // Resource
    std::string itemType, itemId;                     // Resource
    GAErrorSeverity severity = {};                    // Error
    std::string message;                              // Error

    bool Accepted() const { return rejected.empty(); }
    // The JSON line written to the file, e.g.
    // {"time":"2024-05-01T09:30:00.000","kind":"progression","status":"Complete","parts":["a","b"],"score":5}
    std::string ToJsonLine() const;
};

class Analytics {
public:
    static constexpr std::string_view kEventFileName = "analytics.jsonl";
    static constexpr std::string_view kRemoteConfigFileName = "remote-config.json";

    using TrackingAuthorizationListener = std::function<void(GATrackingAuthorizationStatus)>;

    // Start-up, in the order the SDK wants: the build, on iOS the tracking request, then Initialize.
    static void SetBuild(std::string_view build);
    static std::string Build();
    // Asks for tracking authorisation and gives the answer to the listener (at once; tests choose the answer
    // with SetTrackingAuthorizationAnswer, default Authorized). The listener is called without any lock held,
    // so it may call Initialize.
    static void RequestTrackingAuthorization(TrackingAuthorizationListener listener);
    static void Initialize();
    static bool IsInitialized();

    // Progression events: one to three parts, with or without an integer score.
    static void AddProgressionEvent(GAProgressionStatus status, std::string_view part1);
    static void AddProgressionEvent(GAProgressionStatus status, std::string_view part1,
                                    std::string_view part2);
    static void AddProgressionEvent(GAProgressionStatus status, std::string_view part1,
                                    std::string_view part2, std::string_view part3);
    static void AddProgressionEvent(GAProgressionStatus status, std::string_view part1, int score);
    static void AddProgressionEvent(GAProgressionStatus status, std::string_view part1,
                                    std::string_view part2, int score);
    static void AddProgressionEvent(GAProgressionStatus status, std::string_view part1,
                                    std::string_view part2, std::string_view part3, int score);

    static void AddDesignEvent(std::string_view eventId);
    static void AddDesignEvent(std::string_view eventId, double value);

    static void AddAdEvent(GAAdAction action, GAAdType type, std::string_view sdkName,
                           std::string_view placement);

    static void AddResourceEvent(GAResourceFlowType flow, std::string_view currency, float amount,
                                 std::string_view itemType, std::string_view itemId);

    static void AddErrorEvent(GAErrorSeverity severity, std::string_view message);

    // Remote configuration (see the top of this file). A value is `defaultValue` when the configuration is
    // not ready or has no such key.
    static bool IsRemoteConfigsReady();
    static std::string GetRemoteConfigsValueAsString(std::string_view key,
                                                     std::string_view defaultValue = {});

    // For tests: the calls so far, in order; Clear forgets them (the file keeps its lines).
    static std::vector<AnalyticsEvent> Events();
    static void Clear();
    static void SetTrackingAuthorizationAnswer(GATrackingAuthorizationStatus answer);
    // Back to the state before start-up: no build, not initialised, no remote configuration, no events.
    static void ResetForTests();
};

} // namespace Engine
