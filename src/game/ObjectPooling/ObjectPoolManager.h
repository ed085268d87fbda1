#pragma once
// ObjectPoolManager: idle scene objects kept in lists by text key. An object returned while it is already
// idle here is refused with a warning; objects destroyed while idle are skipped.
#include "Managers/ManagerBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Ostrel {

class ObjectPoolManager : public ManagerBase {
public:
    void Initialize() override {}

    // The last idle object of the key, placed and shown; nothing for an unknown key or an empty list.
    Engine::GameObject* GetObjectFromPool(const std::string& key, Engine::Vector3 position,
                                          Engine::Quaternion rotation);
    // Hides the object and appends it to the key's list (made when missing).
    void ReturnObjectToPool(const std::string& key, Engine::GameObject* obj);
    // The key's list, or nothing.
    const std::vector<Engine::Ref<Engine::GameObject>>* GetListByKey(const std::string& key) const;

private:
    std::unordered_map<std::string, std::vector<Engine::Ref<Engine::GameObject>>> objectPools;
    std::unordered_set<const void*> idle_; // identities of the objects in any list
};

} // namespace Ostrel
