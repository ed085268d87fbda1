#pragma once
// A loaded scene: a name, its place in the build list and the root objects that belong to it.
#include <string>
#include <vector>

namespace Engine {

class GameObject;

class Scene {
public:
    std::string name;
    int buildIndex = -1;
    int handle = 0;
    bool isLoaded = false;

    std::vector<GameObject*> GetRootGameObjects() const;
    bool IsValid() const { return handle != 0; }
};

} // namespace Engine
