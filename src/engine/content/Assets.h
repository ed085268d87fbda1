#pragma once
// Assets by address: configuration records ("records/...") and prefabs ("prefabs/..."), loaded from content/
// once and kept for the rest of the run.
#include "engine/async/Task.h"
#include "engine/content/Prefab.h"
#include "engine/content/ScriptableObject.h"

#include <string>

namespace Engine {

enum class AsyncOperationStatus { None, Succeeded, Failed };

template <class T> struct AssetLoadResult {
    AsyncOperationStatus status = AsyncOperationStatus::None;
    T* asset = nullptr;
    std::string error;
};

class Assets {
public:
    // The asset at an address, loading it on first use; throws ContentError when it cannot be had.
    static Object* Load(const std::string& address);
    template <class T> static T* Load(const std::string& address) {
        T* t = dynamic_cast<T*>(Load(address));
        if (!t) throw ContentError("asset \"" + address + "\" is not a " + TypeNameOf<T>());
        return t;
    }
    // Loads on the next frames; completes with the status (never throws).
    static Task<AssetLoadResult<Object>> LoadAsync(std::string address);
    static bool IsLoaded(const std::string& address);
    // Every record of a type under a folder of addresses ("records/pools"), in name order.
    static std::vector<Object*> LoadAll(const std::string& folder);
    // Forgets every asset (between tests).
    static void Clear();
};

} // namespace Engine
