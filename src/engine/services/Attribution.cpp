/*
 * Hands out shared Attribution objects by key and records what is called on them. A mutex guards
 * the map of instances, while each object keeps its own atomic connected flag. Events need
 * GetInstance, then Connect, then SendEvent on the same object.
 */
#include "engine/services/Attribution.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <map>
#include <mutex>

namespace Engine {
namespace {

struct State {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Attribution>, std::less<>> instances;
};

State& S() {
    static State s;
    return s;
}

ServiceLog<ServiceCall>& Recorded() {
    static ServiceLog<ServiceCall> log{std::string(Attribution::kFileName)};
    return log;
}

// Stamps the time here, so callers fill in only the name, arguments and any reason for refusal.
void Record(ServiceCall call) {
    call.time = Time::Now();
    if (!call.Accepted()) Log::Warning("Attribution dropped a " + call.call + " call: " + call.rejected);
    Recorded().Add(std::move(call));
}

} // namespace

std::shared_ptr<Attribution> Attribution::GetInstance(std::string_view key) {
    std::shared_ptr<Attribution> instance;
    {
        // Finding and inserting under one lock keeps two threads from making separate objects for
        // the same key.
        std::lock_guard lock(S().mutex);
        auto it = S().instances.find(key);
        if (it == S().instances.end())
            it = S().instances.emplace(key, std::make_shared<Attribution>(std::string(key))).first;
        instance = it->second;
    }
    Record({"GetInstance", {{"key", std::string(key)}}});
    return instance;
}

// Connecting again is accepted and recorded, which suits a call on every resume.
void Attribution::Connect() {
    ServiceCall call{"Connect", {{"key", key_}}};
    if (key_.empty())
        call.rejected = "empty key";
    else
        connected_ = true;
    Record(std::move(call));
}

void Attribution::SendEvent(std::string_view name, std::string_view value) {
    ServiceCall call{"SendEvent",
                     {{"key", key_}, {"name", std::string(name)}, {"value", std::string(value)}}};
    // The connection is checked first, so an unconnected instance with an empty name reports "not
    // connected".
    if (!connected_)
        call.rejected = "not connected";
    else if (name.empty())
        call.rejected = "empty event name";
    Record(std::move(call));
}

std::vector<ServiceCall> Attribution::Calls() {
    return Recorded().Records();
}
void Attribution::Clear() {
    Recorded().Clear();
}

void Attribution::ResetForTests() {
    {
        std::lock_guard lock(S().mutex);
        // A later GetInstance makes a new, unconnected object even for a key used before.
        S().instances.clear();
    }
    Recorded().Clear();
}

} // namespace Engine
