/*
 * Keeps the hooks in a function-local static, so registrations made during static initialisation
 * in other files find the list built.
 */
#include "engine/core/StartupHooks.h"

#include <vector>

namespace Engine {
namespace {
std::vector<std::function<void()>>& Hooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
} // namespace

void StartupHooks::Add(std::function<void()> hook) { Hooks().push_back(std::move(hook)); }
void StartupHooks::RunBeforeSceneLoad() {
    for (auto& h : Hooks()) h();
}

} // namespace Engine
