/*
 * Keeps the focus targets in the order they registered, refusing a second entry for the same one,
 * and claims the scene's instance on waking.
 */
#include "Camera/FocusTargetManager.h"

#include "Utils/Logger.h"

#include "engine/content/TypeRegistry.h"

#include <algorithm>

namespace Ostrel {

void FocusTargetManager::Awake() {
    instance_.Claim(this);
}

void FocusTargetManager::RegisterPaymentHandler(IFocusTarget* target) {
    if (!target) return;
    // Compares identity, not content: two different targets for the same place are both kept.
    if (std::find(focusTargets.begin(), focusTargets.end(), target) != focusTargets.end()) {
        Logging::Logger::Log("Focus target is failed to be registered, as it is already registered.",
                             Logging::LogLevel::Warning, this);
        return;
    }
    focusTargets.emplace_back(target);
}

void FocusTargetManager::UnregisterPaymentHandler(IFocusTarget* target) {
    // A target that is not in the list changes nothing, so unregistering twice does no harm.
    auto it = std::find(focusTargets.begin(), focusTargets.end(), target);
    if (it != focusTargets.end()) focusTargets.erase(it);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<FocusTargetManager>("FocusTargetManager");
}

} // namespace Ostrel
