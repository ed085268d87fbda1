/*
 * Keeps the app id under a mutex and records each Initialize call, refused or not. A non-empty id
 * is itself the sign of being initialised, so there is no separate flag to keep in step.
 */
#include "engine/services/PushNotifications.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <mutex>

namespace Engine {
namespace {

struct State {
    std::mutex mutex;
    std::string appId; // empty until initialised
};

State& S() {
    static State s;
    return s;
}

ServiceLog<ServiceCall>& Recorded() {
    static ServiceLog<ServiceCall> log{std::string(PushNotifications::kFileName)};
    return log;
}

} // namespace

void PushNotifications::Initialize(std::string_view appId) {
    ServiceCall call{"Initialize", {{"appId", std::string(appId)}}};
    call.time = Time::Now();
    // An empty id is refused before the state is touched, so an id set earlier stays in force. A
    // second non-empty id replaces the first and is accepted.
    if (appId.empty()) {
        call.rejected = "empty app id";
        Log::Warning("Push notifications dropped an Initialize call: " + call.rejected);
    } else {
        std::lock_guard lock(S().mutex);
        S().appId = appId;
    }
    Recorded().Add(std::move(call));
}

bool PushNotifications::IsInitialized() {
    std::lock_guard lock(S().mutex);
    return !S().appId.empty();
}

std::string PushNotifications::AppId() {
    std::lock_guard lock(S().mutex);
    return S().appId;
}

std::vector<ServiceCall> PushNotifications::Calls() {
    return Recorded().Records();
}
// Forgets the calls but keeps the app id, so IsInitialized doesn't change; ResetForTests clears
// both.
void PushNotifications::Clear() {
    Recorded().Clear();
}

void PushNotifications::ResetForTests() {
    {
        std::lock_guard lock(S().mutex);
        S().appId.clear();
    }
    Recorded().Clear();
}

} // namespace Engine
