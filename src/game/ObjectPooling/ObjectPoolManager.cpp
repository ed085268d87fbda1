/*
 * Reuses hidden objects by text key, the most recently returned one first. The idle set is shared
 * by all keys, so an object sits in at most one list. List and set must change together, or a
 * later return would be wrongly refused or accepted.
 */
#include "ObjectPooling/ObjectPoolManager.h"

#include "Utils/Logger.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel {

Engine::GameObject* ObjectPoolManager::GetObjectFromPool(const std::string& key, Engine::Vector3 position,
                                                         Engine::Quaternion rotation) {
    auto it = objectPools.find(key);
    if (it == objectPools.end()) return nullptr;
    auto& list = it->second;
    while (!list.empty()) {
        Engine::Ref<Engine::GameObject> last = std::move(list.back());
        list.pop_back();
        // Erased before the liveness test, so that a destroyed object's identity does not linger
        // in the set.
        idle_.erase(last.Identity());
        Engine::GameObject* obj = last.Get();
        if (!obj) continue; // destroyed while idle
        obj->transform()->SetPositionAndRotation(position, rotation);
        obj->SetActive(true);
        return obj;
    }
    return nullptr;
}

void ObjectPoolManager::ReturnObjectToPool(const std::string& key, Engine::GameObject* obj) {
    if (!obj || obj->IsDestroyed()) {
        Logging::Logger::Log("Attempted to return a missing object to pool " + key + ".",
                             Logging::LogLevel::Warning);
        return;
    }
    // The insert is both test and entry: an object returned under "a" and then under "b" is
    // refused the second time and stays in "a".
    if (!idle_.insert(obj->Token().get()).second) {
        Logging::Logger::Log("Attempted to return " + obj->name + " to pool " + key +
                                 ", but it is already pooled.",
                             Logging::LogLevel::Warning);
        return;
    }
    obj->SetActive(false);
    objectPools[key].emplace_back(obj);
}

const std::vector<Engine::Ref<Engine::GameObject>>*
ObjectPoolManager::GetListByKey(const std::string& key) const {
    // A find, unlike operator[], does not create a list for an unknown key.
    auto it = objectPools.find(key);
    return it == objectPools.end() ? nullptr : &it->second;
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<ObjectPoolManager>("ObjectPoolManager");
}

} // namespace Ostrel
