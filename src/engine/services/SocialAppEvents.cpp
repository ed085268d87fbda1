/*
 * Keeps one process-wide initialised flag and one call log. Both operations pass a ServiceCall
 * through Record, which stamps the time, warns about a rejected call and stores it either way.
 */
#include "engine/services/SocialAppEvents.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <atomic>

namespace Engine {
namespace {

std::atomic<bool> s_initialized = false;

ServiceLog<ServiceCall>& Recorded() {
    // Built on first use, so it does not depend on the construction order of static objects in
    // other files.
    static ServiceLog<ServiceCall> log{std::string(SocialAppEvents::kFileName)};
    return log;
}

void Record(ServiceCall call) {
    call.time = Time::Now();
    if (!call.Accepted())
        Log::Warning("Social app events dropped a " + call.call + " call: " + call.rejected);
    Recorded().Add(std::move(call));
}

} // namespace

bool SocialAppEvents::IsInitialized() {
    return s_initialized;
}

void SocialAppEvents::Initialize(std::function<void()> onInitialized) {
    // Set before the callback runs, so an ActivateApp made from inside it is accepted.
    s_initialized = true;
    Record({"Initialize", {}});
    if (onInitialized) onInitialized();
}

void SocialAppEvents::ActivateApp() {
    ServiceCall call{"ActivateApp", {}};
    if (!s_initialized) call.rejected = "not initialized";
    Record(std::move(call));
}

std::vector<ServiceCall> SocialAppEvents::Calls() {
    return Recorded().Records();
}
void SocialAppEvents::Clear() {
    Recorded().Clear();
}

void SocialAppEvents::ResetForTests() {
    s_initialized = false;
    Recorded().Clear();
}

} // namespace Engine
