#pragma once
// PoolingManager: lists the pool assets and fills them 0.75 s of game time after it is created. The first
// manager becomes `Instance`; a later one leaves it alone, is not destroyed and fills its own list too.
#include "ObjectPooling/PoolAssetBase.h"
#include "Utils/SceneInstance.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace Ostrel::Pooling {

class PoolingManager : public Engine::Component {
public:
    // Editor-set; the order of initialisation and of the search in GetPool.
    std::vector<Engine::Ref<PoolAssetBase>> pools;

    static PoolingManager* Instance() { return instance_.Get(); }

    static constexpr float kInitializeDelay = 0.75f;

    void Awake() override;

    // The first listed pool that is a T; nothing (and a warning) when none is.
    template <class T> T* GetPool() const {
        for (auto& p : pools)
            if (T* t = dynamic_cast<T*>(p.Get())) return t;
        LogPoolNotFound(Engine::TypeNameOf<T>());
        return nullptr;
    }

private:
    Engine::Task<void> InitializePools();
    static void LogPoolNotFound(const std::string& typeName);
    static inline SceneInstance<PoolingManager, DuplicateRule::KeepFirst> instance_;
};

} // namespace Ostrel::Pooling
