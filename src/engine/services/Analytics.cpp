/*
 * Each call that sends or sets something becomes an AnalyticsEvent: NewEvent stamps it, the call
 * fills in its arguments and perhaps a reason in `rejected`, and Record logs a refusal and stores
 * the event. Refused events therefore keep their arguments. The start-up state sits behind one
 * mutex in State, apart from the list of recorded events. That mutex is released before anything
 * is recorded, logged or handed to a listener. Initialize opens the way for the Add calls and
 * loads the remote configuration, while SetBuild is accepted only before it.
 */
#include "engine/services/Analytics.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/services/JsonLine.h"
#include "engine/services/ServiceLog.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>

namespace Engine {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// The mutex guards all the other fields, so take it before touching them through S(). The recorded
// events are not part of this state.
struct State {
    std::mutex mutex;
    bool initialized = false;
    std::string build;
    bool remoteReady = false;
    // `std::less<>` lets find take a string_view key without building a std::string first.
    std::map<std::string, std::string, std::less<>> remote;
    GATrackingAuthorizationStatus answer = GATrackingAuthorizationStatus::Authorized;
};

// A local static is built on first use, so calls made during the start-up of other static objects
// find it ready.
State& S() {
    static State s;
    return s;
}

ServiceLog<AnalyticsEvent>& Recorded() {
    static ServiceLog<AnalyticsEvent> log{std::string(Analytics::kEventFileName)};
    return log;
}

// These texts go into the "kind" field of the JSON line and into the warnings, so changing one
// changes the file format. The last return is reached only by a value outside the enum.
const char* KindName(AnalyticsEventKind kind) {
    switch (kind) {
    case AnalyticsEventKind::SetBuild:
        return "setBuild";
    case AnalyticsEventKind::TrackingAuthorization:
        return "trackingAuthorization";
    case AnalyticsEventKind::Initialize:
        return "initialize";
    case AnalyticsEventKind::Progression:
        return "progression";
    case AnalyticsEventKind::Design:
        return "design";
    case AnalyticsEventKind::Ad:
        return "ad";
    case AnalyticsEventKind::Resource:
        return "resource";
    case AnalyticsEventKind::Error:
        return "error";
    }
    return "unknown";
}

// Undefined leaves the switch and shares the final return with values outside the enum, so a
// refused event still gets a readable status. The next four overloads work alike.
const char* Name(GAProgressionStatus v) {
    switch (v) {
    case GAProgressionStatus::Start:
        return "Start";
    case GAProgressionStatus::Complete:
        return "Complete";
    case GAProgressionStatus::Fail:
        return "Fail";
    case GAProgressionStatus::Undefined:
        break;
    }
    return "Undefined";
}

const char* Name(GAAdAction v) {
    switch (v) {
    case GAAdAction::Clicked:
        return "Clicked";
    case GAAdAction::FailedShow:
        return "FailedShow";
    case GAAdAction::RewardReceived:
        return "RewardReceived";
    case GAAdAction::Undefined:
        break;
    }
    return "Undefined";
}

const char* Name(GAAdType v) {
    switch (v) {
    case GAAdType::Interstitial:
        return "Interstitial";
    case GAAdType::RewardedVideo:
        return "RewardedVideo";
    case GAAdType::Undefined:
        break;
    }
    return "Undefined";
}

const char* Name(GAResourceFlowType v) {
    switch (v) {
    case GAResourceFlowType::Source:
        return "Source";
    case GAResourceFlowType::Sink:
        return "Sink";
    case GAResourceFlowType::Undefined:
        break;
    }
    return "Undefined";
}

const char* Name(GAErrorSeverity v) {
    switch (v) {
    case GAErrorSeverity::Error:
        return "Error";
    case GAErrorSeverity::Critical:
        return "Critical";
    case GAErrorSeverity::Undefined:
        break;
    }
    return "Undefined";
}

// This enum has no Undefined member, so a value outside it is written as NotDetermined.
const char* Name(GATrackingAuthorizationStatus v) {
    switch (v) {
    case GATrackingAuthorizationStatus::NotDetermined:
        return "NotDetermined";
    case GATrackingAuthorizationStatus::Restricted:
        return "Restricted";
    case GATrackingAuthorizationStatus::Denied:
        return "Denied";
    case GATrackingAuthorizationStatus::Authorized:
        return "Authorized";
    }
    return "NotDetermined";
}

// The float as the shortest decimal that reads back as the same float (1.1f is written 1.1,
// not 1.100000023841858).
double ShortestDouble(float value) {
    char text[32];
    // to_chars writes no terminator, so one byte is held back for the '\0' that strtod needs. The
    // shortest text of a float takes about 15 characters at most (-1.17549435e-38), well within
    // the buffer.
    auto end = std::to_chars(text, text + sizeof text - 1, value).ptr;
    *end = '\0';
    // Widening the float directly would carry its rounding error into the JSON number. Going
    // through the text gives the double nearest to 1.1 instead.
    return std::strtod(text, nullptr);
}

// The time is taken when the call begins, before any check or lock. With several threads, events
// can therefore be stored in a slightly different order from their times.
AnalyticsEvent NewEvent(AnalyticsEventKind kind) {
    AnalyticsEvent event;
    event.kind = kind;
    event.time = Time::Now();
    return event;
}

// Records an event; a rejected one also goes to the log, as the SDK's own warning would.
void Record(AnalyticsEvent event) {
    // The warning has to be built first, because the event is moved away in the last step.
    if (!event.Accepted())
        Log::Warning(std::string("Analytics dropped a ") + KindName(event.kind) + " call: " + event.rejected);
    Recorded().Add(std::move(event));
}

// The reason an event is dropped before its own arguments are looked at.
std::string SdkState() {
    // Returns an empty text once initialised, which callers assign straight to `rejected`. The
    // lock is gone on return, so the caller can go on to Record without holding it.
    std::lock_guard lock(S().mutex);
    return S().initialized ? std::string() : std::string("not initialized");
}

// Shared by the six AddProgressionEvent overloads. The parts are copied into the event, so the
// caller's views need to live only as long as the call.
void Progression(GAProgressionStatus status, std::initializer_list<std::string_view> parts,
                 std::optional<int> score) {
    AnalyticsEvent event = NewEvent(AnalyticsEventKind::Progression);
    event.status = status;
    for (auto part : parts)
        event.parts.emplace_back(part);
    event.score = score;
    // The first reason found wins, since each later check runs only while `rejected` is empty. An
    // Undefined status with an empty part, sent before Initialize, is recorded as "not
    // initialized".
    event.rejected = SdkState();
    if (event.rejected.empty() && status == GAProgressionStatus::Undefined)
        event.rejected = "undefined status";
    // One empty part refuses the whole event: for "world" and "" the reason is set at the second
    // part, yet both are recorded.
    for (const auto& part : event.parts)
        if (event.rejected.empty() && part.empty()) event.rejected = "empty progression part";
    Record(std::move(event));
}

// A missing value is fine, and so are zero and negative ones; only NaN and the infinities are
// refused.
void Design(std::string_view eventId, std::optional<double> value) {
    AnalyticsEvent event = NewEvent(AnalyticsEventKind::Design);
    event.eventId = eventId;
    event.value = value;
    event.rejected = SdkState();
    if (event.rejected.empty() && eventId.empty()) event.rejected = "empty event id";
    if (event.rejected.empty() && value && !std::isfinite(*value))
        event.rejected = "value is not a finite number";
    Record(std::move(event));
}

// Reads the remote configuration file; returns the warnings to log. Called with the state's lock held.
std::vector<std::string> LoadRemoteConfig(State& s) {
    // Old values go first, so each early return below leaves the configuration empty and not
    // ready.
    s.remote.clear();
    s.remoteReady = false;
    const auto path = Application::PersistentDataPath() / Analytics::kRemoteConfigFileName;
    // A missing file is the normal offline case and gives no warning, unlike a file that can't be
    // read or parsed.
    if (!Files::Exists(path)) return {};
    FileBytes file = Files::ReadAllBytes(path);
    if (!file) return {"The remote configuration is not ready: " + file.error};
    Json parsed;
    // The parser reports bad input by throwing. Catching it here turns a damaged file into a
    // warning, so Initialize still completes.
    try {
        parsed = Json::parse(file.bytes.begin(), file.bytes.end());
    } catch (const Json::exception& e) {
        return {"The remote configuration " + path.string() +
                " is not ready, it is not valid JSON: " + e.what()};
    }
    if (!parsed.is_object())
        return {"The remote configuration " + path.string() + " is not ready: it must hold a JSON object"};
    std::vector<std::string> warnings;
    // One bad value doesn't spoil the rest: {"a":"1","b":2} stores a, warns about b and still
    // counts as ready. An empty object is ready too, with no keys.
    for (auto& [key, value] : parsed.items()) {
        if (value.is_string())
            s.remote.emplace(key, value.get<std::string>());
        else
            warnings.push_back("The remote configuration value \"" + key +
                               "\" is left out: it is not a text");
    }
    s.remoteReady = true;
    return warnings;
}

} // namespace

std::string AnalyticsEvent::ToJsonLine() const {
    // The ordered JSON type keeps fields in the order they are added: time, kind, the fields of
    // that kind, and last the reason for a refusal.
    OrderedJson line;
    line["time"] = ServiceTimeStamp(time);
    line["kind"] = KindName(kind);
    switch (kind) {
    case AnalyticsEventKind::SetBuild:
        line["build"] = build;
        break;
    case AnalyticsEventKind::TrackingAuthorization:
        line["answer"] = Name(authorization);
        break;
    case AnalyticsEventKind::Initialize:
        break;
    case AnalyticsEventKind::Progression:
        line["status"] = Name(status);
        line["parts"] = parts;
        // An absent score leaves the field out, while a score of 0 is written.
        if (score) line["score"] = *score;
        break;
    case AnalyticsEventKind::Design:
        line["id"] = eventId;
        if (value) {
            // JSON has no infinity or NaN; the text keeps what was passed.
            if (std::isfinite(*value))
                line["value"] = *value;
            else
                line["value"] = std::isnan(*value) ? "NaN" : (*value > 0 ? "Infinity" : "-Infinity");
        }
        break;
    case AnalyticsEventKind::Ad:
        line["action"] = Name(adAction);
        line["type"] = Name(adType);
        line["sdk"] = adSdkName;
        line["placement"] = adPlacement;
        break;
    // AddResourceEvent refuses a non-finite amount but still records it, so this case must be able
    // to write one as text.
    case AnalyticsEventKind::Resource:
        line["flow"] = Name(flowType);
        line["currency"] = currency;
        if (std::isfinite(amount))
            line["amount"] = ShortestDouble(amount);
        else
            line["amount"] = std::isnan(amount) ? "NaN" : (amount > 0 ? "Infinity" : "-Infinity");
        line["itemType"] = itemType;
        line["itemId"] = itemId;
        break;
    case AnalyticsEventKind::Error:
        line["severity"] = Name(severity);
        line["message"] = message;
        break;
    }
    if (!rejected.empty()) line["rejected"] = rejected;
    return JsonLineText(line);
}

// Before Initialize a later build replaces an earlier one; afterwards the stored build stays as it
// was and the refused one appears only in the record.
void Analytics::SetBuild(std::string_view build) {
    AnalyticsEvent event = NewEvent(AnalyticsEventKind::SetBuild);
    event.build = build;
    {
        // The check and the write share one lock, so Initialize on another thread can't slip in
        // between them.
        std::lock_guard lock(S().mutex);
        if (S().initialized)
            event.rejected = "already initialized; the build must be set before Initialize";
        else
            S().build = build;
    }
    Record(std::move(event));
}

std::string Analytics::Build() {
    std::lock_guard lock(S().mutex);
    return S().build;
}

// Works before or after Initialize, and an empty listener is allowed.
void Analytics::RequestTrackingAuthorization(TrackingAuthorizationListener listener) {
    AnalyticsEvent event = NewEvent(AnalyticsEventKind::TrackingAuthorization);
    {
        std::lock_guard lock(S().mutex);
        event.authorization = S().answer;
    }
    // Copied out because the event is moved into Record before the listener runs. Recording first
    // also keeps the order right: if the listener calls Initialize, that event follows this one.
    const auto answer = event.authorization;
    Record(std::move(event));
    if (listener) listener(answer);
}

// Only the first call reads the configuration file; a repeat is recorded as refused and leaves the
// loaded values alone.
void Analytics::Initialize() {
    AnalyticsEvent event = NewEvent(AnalyticsEventKind::Initialize);
    std::vector<std::string> warnings;
    {
        std::lock_guard lock(S().mutex);
        if (S().initialized) {
            event.rejected = "already initialized";
        } else {
            // Set whatever becomes of the configuration, so events are accepted even when the file
            // is missing or broken.
            S().initialized = true;
            warnings = LoadRemoteConfig(S());
        }
    }
    // LoadRemoteConfig returns its warnings instead of logging them, so that logging happens after
    // the lock is released.
    for (const auto& warning : warnings)
        Log::Warning(warning);
    Record(std::move(event));
}

bool Analytics::IsInitialized() {
    std::lock_guard lock(S().mutex);
    return S().initialized;
}

void Analytics::AddProgressionEvent(GAProgressionStatus status, std::string_view part1) {
    Progression(status, {part1}, std::nullopt);
}
void Analytics::AddProgressionEvent(GAProgressionStatus status, std::string_view part1,
                                    std::string_view part2) {
    Progression(status, {part1, part2}, std::nullopt);
}
void Analytics::AddProgressionEvent(GAProgressionStatus status, std::string_view part1,
                                    std::string_view part2, std::string_view part3) {
    Progression(status, {part1, part2, part3}, std::nullopt);
}
// The overloads with a score pass it on even when it is 0, which keeps it distinct from the
// nullopt of those without.
void Analytics::AddProgressionEvent(GAProgressionStatus status, std::string_view part1, int score) {
    Progression(status, {part1}, score);
}
void Analytics::AddProgressionEvent(GAProgressionStatus status, std::string_view part1,
                                    std::string_view part2, int score) {
    Progression(status, {part1, part2}, score);
}
void Analytics::AddProgressionEvent(GAProgressionStatus status, std::string_view part1,
                                    std::string_view part2, std::string_view part3, int score) {
    Progression(status, {part1, part2, part3}, score);
}

void Analytics::AddDesignEvent(std::string_view eventId) {
    Design(eventId, std::nullopt);
}
void Analytics::AddDesignEvent(std::string_view eventId, double value) {
    Design(eventId, value);
}

// The action is checked before the type, so with both Undefined the reason names the action. Empty
// SDK names and placements are accepted.
void Analytics::AddAdEvent(GAAdAction action, GAAdType type, std::string_view sdkName,
                           std::string_view placement) {
    AnalyticsEvent event = NewEvent(AnalyticsEventKind::Ad);
    event.adAction = action;
    event.adType = type;
    event.adSdkName = sdkName;
    event.adPlacement = placement;
    event.rejected = SdkState();
    if (event.rejected.empty() && action == GAAdAction::Undefined) event.rejected = "undefined ad action";
    if (event.rejected.empty() && type == GAAdType::Undefined) event.rejected = "undefined ad type";
    Record(std::move(event));
}

// The direction comes from `flow` alone, so a Sink of 5 is passed as 5, not -5. Empty item types
// and ids are accepted.
void Analytics::AddResourceEvent(GAResourceFlowType flow, std::string_view currency, float amount,
                                 std::string_view itemType, std::string_view itemId) {
    AnalyticsEvent event = NewEvent(AnalyticsEventKind::Resource);
    event.flowType = flow;
    event.currency = currency;
    event.amount = amount;
    event.itemType = itemType;
    event.itemId = itemId;
    event.rejected = SdkState();
    if (event.rejected.empty() && flow == GAResourceFlowType::Undefined)
        event.rejected = "undefined flow type";
    // The amount test that follows is written as a negated "greater than zero and finite", so NaN,
    // which fails every comparison, is refused along with zero, negatives and infinity.
    if (event.rejected.empty() && currency.empty()) event.rejected = "empty currency";
    if (event.rejected.empty() && !(amount > 0 && std::isfinite(amount)))
        event.rejected = "amount must be a positive number";
    Record(std::move(event));
}

// Only the severity is checked; an empty message is accepted.
void Analytics::AddErrorEvent(GAErrorSeverity severity, std::string_view message) {
    AnalyticsEvent event = NewEvent(AnalyticsEventKind::Error);
    event.severity = severity;
    event.message = message;
    event.rejected = SdkState();
    if (event.rejected.empty() && severity == GAErrorSeverity::Undefined)
        event.rejected = "undefined severity";
    Record(std::move(event));
}

bool Analytics::IsRemoteConfigsReady() {
    std::lock_guard lock(S().mutex);
    return S().remoteReady;
}

// Returns a copy, since a reference into the map could dangle once the lock is released and a
// reset clears it.
std::string Analytics::GetRemoteConfigsValueAsString(std::string_view key, std::string_view defaultValue) {
    std::lock_guard lock(S().mutex);
    if (!S().remoteReady) return std::string(defaultValue);
    auto it = S().remote.find(key);
    return it == S().remote.end() ? std::string(defaultValue) : it->second;
}

std::vector<AnalyticsEvent> Analytics::Events() {
    return Recorded().Records();
}
// Drops the recorded events only; the SDK stays initialised and keeps its build and configuration.
void Analytics::Clear() {
    Recorded().Clear();
}

// Affects later requests only, as events already recorded hold their own copy of the answer.
void Analytics::SetTrackingAuthorizationAnswer(GATrackingAuthorizationStatus answer) {
    std::lock_guard lock(S().mutex);
    S().answer = answer;
}

// After this, Initialize is accepted again and rereads the configuration file, so a test can put a
// different one in place first.
void Analytics::ResetForTests() {
    {
        std::lock_guard lock(S().mutex);
        S().initialized = false;
        S().build.clear();
        S().remoteReady = false;
        S().remote.clear();
        S().answer = GATrackingAuthorizationStatus::Authorized;
    }
    Recorded().Clear();
}

} // namespace Engine
