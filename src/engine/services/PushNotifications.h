#pragma once
// The push-notification SDK, as a local stand-in: initialised once with the application id. Calls are
// recorded in order (in memory for tests, and as JSON lines in "push-notifications.jsonl" in the persistent
// data folder); an initialisation with an empty id is recorded as dropped and leaves the SDK uninitialised.
#include "engine/services/ServiceLog.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class PushNotifications {
public:
    static constexpr std::string_view kFileName = "push-notifications.jsonl";

    static void Initialize(std::string_view appId);
    static bool IsInitialized();
    static std::string AppId();

    // For tests: the calls so far; Clear forgets them (the file keeps its lines); ResetForTests also forgets
    // the initialisation.
    static std::vector<ServiceCall> Calls();
    static void Clear();
    static void ResetForTests();
};

} // namespace Engine
