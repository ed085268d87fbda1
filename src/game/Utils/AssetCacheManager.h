#pragma once
// AssetCacheManager: loads engine assets (records, prefabs) by address and keeps every loaded one for the
// rest of the run. A failed load logs "Failed to load asset: <address>", calls nothing back and caches
// nothing, so a later request loads again. A cached entry of another type counts as absent.
#include "Managers/ManagerBase.h"
#include "Utils/Logger.h"
#include "Utils/SceneInstance.h"

#include "engine/async/Task.h"
#include "engine/content/Assets.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>
#include <unordered_map>

namespace Ostrel {

class AssetCacheManager : public ManagerBase {
public:
    static AssetCacheManager* Instance() { return instance_.Get(); }

    // The first manager becomes Instance; a later one removes itself.
    void Awake() override;
    void Initialize() override {}

    // A cached T is handed to onLoaded before this returns; otherwise the asset loads on the frame loop and
    // onLoaded follows on success.
    template <class T> void LoadAsset(const std::string& address, std::function<void(T*)> onLoaded);
    // The asset, or nothing when it cannot be loaded as a T.
    template <class T> Engine::Task<T*> LoadAssetAsync(std::string address);

    bool IsCached(const std::string& address) const { return assetCache.count(address) > 0; }

private:
    template <class T> T* Cached(const std::string& address) const;
    template <class T>
    Engine::Task<void> LoadAndCallBack(std::string address, std::function<void(T*)> onLoaded);
    static void LogLoadFailed(const std::string& address, const std::string& reason);

    std::unordered_map<std::string, Engine::Ref<Engine::Object>> assetCache;
    static inline SceneInstance<AssetCacheManager, DuplicateRule::DestroyComponent> instance_;
};

template <class T> T* AssetCacheManager::Cached(const std::string& address) const {
    auto it = assetCache.find(address);
    return it == assetCache.end() ? nullptr : dynamic_cast<T*>(it->second.Get());
}

template <class T>
void AssetCacheManager::LoadAsset(const std::string& address, std::function<void(T*)> onLoaded) {
    if (T* cached = Cached<T>(address)) {
        if (onLoaded) onLoaded(cached);
        return;
    }
    LoadAndCallBack<T>(address, std::move(onLoaded)).Forget();
}

template <class T>
Engine::Task<void> AssetCacheManager::LoadAndCallBack(std::string address, std::function<void(T*)> onLoaded) {
    T* asset = co_await LoadAssetAsync<T>(std::move(address));
    if (asset && onLoaded) onLoaded(asset);
}

template <class T> Engine::Task<T*> AssetCacheManager::LoadAssetAsync(std::string address) {
    if (T* cached = Cached<T>(address)) co_return cached;
    Engine::AssetLoadResult<Engine::Object> result = co_await Engine::Assets::LoadAsync(address);
    T* asset =
        result.status == Engine::AsyncOperationStatus::Succeeded ? dynamic_cast<T*>(result.asset) : nullptr;
    if (!asset) {
        LogLoadFailed(address, result.asset ? "it is not a " + Engine::TypeNameOf<T>() : result.error);
        co_return nullptr;
    }
    assetCache[address] = Engine::Ref<Engine::Object>(result.asset);
    co_return asset;
}

} // namespace Ostrel
