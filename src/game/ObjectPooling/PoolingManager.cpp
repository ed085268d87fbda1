/*
 * Claims the shared instance on waking, then fills the listed pools one after another from a
 * detached, delayed task.
 */
#include "ObjectPooling/PoolingManager.h"

#include "Utils/Logger.h"

#include "engine/async/Async.h"
#include "engine/content/TypeRegistry.h"

namespace Ostrel::Pooling {

void PoolingManager::Awake() {
    instance_.Claim(this);
    InitializePools().Forget();
}

Engine::Task<void> PoolingManager::InitializePools() {
    co_await Engine::Async::Delay(kInitializeDelay);
    // Empty slots are skipped, and the null parent leaves each pool to choose its own default.
    for (auto& p : pools)
        if (PoolAssetBase* pool = p.Get()) pool->Initialize(nullptr);
}

void PoolingManager::LogPoolNotFound(const std::string& typeName) {
    // The type's own name, without its namespaces.
    auto colon = typeName.rfind("::");
    // The 2 skips both colons: "Ostrel::Pooling::AdRewardPool" becomes "AdRewardPool".
    std::string shortName = colon == std::string::npos ? typeName : typeName.substr(colon + 2);
    Logging::Logger::Log("Pool of type " + shortName + " not found!", Logging::LogLevel::Warning);
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<PoolingManager>("PoolingManager").Field("pools", &PoolingManager::pools);
}

} // namespace Ostrel::Pooling
