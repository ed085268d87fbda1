#pragma once
// Scenes by name or build index, single or additive. Loads run at the end of the frame in which they are
// asked for; the awaitable form completes in the next frame with the scene (null when it failed).
// The build list is content/build.json: { "scenes": ["Splash", "Game", "Cafe01"] }.
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

#include <string>
#include <vector>

namespace Engine {

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    static Event<Scene*, LoadSceneMode>& sceneLoaded();

    static Task<Scene*> LoadSceneAsync(std::string name, LoadSceneMode mode = LoadSceneMode::Single);
    static Task<Scene*> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(std::string name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads now (not deferred): for hosts and tests. Returns null and logs when the scene cannot be loaded.
    static Scene* LoadSceneNow(const std::string& name, LoadSceneMode mode);
    static void UnloadScene(const std::string& name);

    static Scene* GetActiveScene();
    static void SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(const std::string& name);
    static int sceneCount();
    static const std::vector<std::string>& BuildScenes();
    static int sceneCountInBuildSettings() { return static_cast<int>(BuildScenes().size()); }
    static std::string SceneNameAt(int buildIndex); // empty when out of range
};

} // namespace Engine
