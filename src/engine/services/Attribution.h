#pragma once
// The mobile attribution SDK, as a local stand-in: an instance per key, connected at start and on every
// resume, that sends named events with a text value. Every call is recorded in order (in memory for tests,
// and as JSON lines in "attribution.jsonl" in the persistent data folder). An event sent before the instance
// is connected, or a connection with an empty key, is recorded as dropped, the way the SDK would drop it.
#include "engine/services/ServiceLog.h"

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Attribution {
public:
    static constexpr std::string_view kFileName = "attribution.jsonl";

    // The one instance for `key`, made on first request; the same object for the same key.
    static std::shared_ptr<Attribution> GetInstance(std::string_view key);

    const std::string& Key() const { return key_; }
    void Connect();
    bool IsConnected() const { return connected_; }
    void SendEvent(std::string_view name, std::string_view value);

    // For tests: the calls of every instance, in order ("GetInstance", "Connect", "SendEvent"); Clear forgets
    // them (the file keeps its lines); ResetForTests also forgets the instances (objects already handed out
    // live on).
    static std::vector<ServiceCall> Calls();
    static void Clear();
    static void ResetForTests();

    explicit Attribution(std::string key) : key_(std::move(key)) {}

private:
    std::string key_;
    std::atomic<bool> connected_ = false;
};

} // namespace Engine
