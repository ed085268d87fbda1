/*
 * Finds a scene's roots by scanning every object of the runtime, leaving out those with a parent
 * or already destroyed.
 */
#include "engine/core/Scene.h"

#include "engine/core/Runtime.h"

namespace Engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (auto& go : Runtime::Get().Objects())
        if (go->scene() == this && !go->transform()->parent() && !go->IsDestroyed()) roots.push_back(go.get());
    return roots;
}

} // namespace Engine
