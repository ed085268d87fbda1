/*
 * Claims the single instance, reports failed loads and registers the component type; the loading
 * itself is in the header's templates.
 */
#include "Utils/AssetCacheManager.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

namespace Ostrel {

void AssetCacheManager::Awake() {
    if (!instance_.Claim(this)) return;
}

void AssetCacheManager::LogLoadFailed(const std::string& address, const std::string& reason) {
    Logging::Logger::Log("Failed to load asset: " + address, Logging::LogLevel::Error);
    // The reason is optional and goes out separately, leaving the line above in its fixed form.
    if (!reason.empty()) Engine::Log::Warning("Asset " + address + ": " + reason);
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<AssetCacheManager>("AssetCacheManager").Inherits<ManagerBase>();
}

} // namespace Ostrel
