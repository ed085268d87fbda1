#pragma once
// The social-network app-events SDK, as a local stand-in: initialise (with a completion callback), then
// activate the app at start and on resume. Calls are recorded in order (in memory for tests, and as JSON
// lines in "social-app-events.jsonl" in the persistent data folder); an activation before initialisation is
// recorded as dropped, the way the SDK refuses it.
#include "engine/services/ServiceLog.h"

#include <functional>
#include <string_view>
#include <vector>

namespace Engine {

class SocialAppEvents {
public:
    static constexpr std::string_view kFileName = "social-app-events.jsonl";

    static bool IsInitialized();
    // Initialises the SDK and then calls `onInitialized` (at once, with no lock held, so it may activate the
    // app).
    static void Initialize(std::function<void()> onInitialized = {});
    static void ActivateApp();

    // For tests: the calls so far ("Initialize", "ActivateApp"); Clear forgets them (the file keeps its
    // lines); ResetForTests also forgets the initialisation.
    static std::vector<ServiceCall> Calls();
    static void Clear();
    static void ResetForTests();
};

} // namespace Engine
