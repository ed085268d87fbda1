#pragma once
// GameAnalytics: the game's one door to the analytics SDK, with the SDK's own call forms. The SDK drops what
// it is sent before it has started, and the game scene sends "game_ready" before the splash starts it; so
// every call made before Start is kept, in order, and sent by Start, ahead of anything sent later. Any thread
// may call it (the upgrade event comes from a worker thread).
#include "engine/services/Analytics.h"

#include <cstddef>
#include <string_view>

namespace Ostrel::Analytics {

class GameAnalytics {
public:
    using Status = Engine::GAProgressionStatus;

    // Starts the SDK (when it has not started yet) and sends what waited for it.
    static void Start();
    static bool IsStarted();

    static void AddProgressionEvent(Status status, std::string_view part1);
    static void AddProgressionEvent(Status status, std::string_view part1, std::string_view part2);
    static void AddProgressionEvent(Status status, std::string_view part1, std::string_view part2,
                                    std::string_view part3);
    static void AddProgressionEvent(Status status, std::string_view part1, int score);
    static void AddProgressionEvent(Status status, std::string_view part1, std::string_view part2, int score);
    static void AddDesignEvent(std::string_view eventId, double value);
    static void AddAdEvent(Engine::GAAdAction action, Engine::GAAdType type, std::string_view sdkName,
                           std::string_view placement);
    static void AddResourceEvent(Engine::GAResourceFlowType flow, std::string_view currency, float amount,
                                 std::string_view itemType, std::string_view itemId);
    static void AddErrorEvent(Engine::GAErrorSeverity severity, std::string_view message);

    // Calls waiting for Start.
    static std::size_t QueuedCount();
    // Forgets the queue and the start (the runtime reset calls it).
    static void ResetForTests();
};

} // namespace Ostrel::Analytics
