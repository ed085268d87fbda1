#pragma once
// Code that must run once before the first scene loads (the serialiser's set-up, for one). Game code
// registers with a static StartupHook; the host runs them all before it loads the first scene.
#include <functional>

namespace Engine {

class StartupHooks {
public:
    static void Add(std::function<void()> hook);
    static void RunBeforeSceneLoad();
};

struct StartupHook {
    explicit StartupHook(std::function<void()> hook) { StartupHooks::Add(std::move(hook)); }
};

} // namespace Engine
