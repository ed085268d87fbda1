/*
 * Loads scenes from content documents and keeps the build list that gives them their indexes. The
 * deferred forms queue LoadSceneNow for the end of the frame; the index forms first turn the index
 * into a name and then go the same way. LoadSceneNow reads the document, unloads the old scenes if
 * asked to, creates and fills the new one, and raises sceneLoaded last. The active-scene, lookup
 * and count calls go straight to the Runtime.
 */
#include "engine/content/SceneManager.h"

#include "engine/async/Async.h"
#include "engine/content/Content.h"
#include "engine/content/ContentJson.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Failures.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <memory>
#include <optional>

namespace Engine {
namespace {
// A scene that does not load leaves the game without its content: an error line and a failure for the host.
void ReportLoadFailure(const std::string& text) {
    Log::Error(text);
    Failures::Report(FailureKind::Content, text);
}
std::vector<std::string>& BuildList() {
    static std::vector<std::string> scenes;
    return scenes;
}
// Kept apart from the list, because an empty list can also be the result of a finished read.
bool& BuildListRead() {
    static bool read = false;
    return read;
}
// After this the next BuildScenes call reads the file again, and handlers of sceneLoaded have to
// be added anew.
const SystemRegistration g_reset(FramePhase::EndOfFrame, 1001, {}, [] {
    BuildListRead() = false;
    BuildList().clear();
    SceneManager::sceneLoaded().Clear();
});

// With the list "Splash", "Game" the name "Game" gives 1. A name listed twice gives its first
// position, and one not listed gives -1, which does not stop it from being loaded by name.
int IndexOf(const std::string& name) {
    const auto& scenes = SceneManager::BuildScenes();
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i] == name) return static_cast<int>(i);
    return -1;
}

Task<Scene*> AwaitLoad(std::string name, LoadSceneMode mode) {
    // Shared, as both the queued load and the wait below hold it. The optional tells "not run yet"
    // from "ran and gave null", so a failed load ends the wait too.
    auto result = std::make_shared<std::optional<Scene*>>();
    Runtime::Get().AtEndOfFrame([name, mode, result] { *result = SceneManager::LoadSceneNow(name, mode); });
    co_await Async::WaitUntil([result] { return result->has_value(); });
    co_return **result;
}
} // namespace

Event<Scene*, LoadSceneMode>& SceneManager::sceneLoaded() {
    static Event<Scene*, LoadSceneMode> e;
    return e;
}

const std::vector<std::string>& SceneManager::BuildScenes() {
    if (!BuildListRead()) {
        // Set before the read, so a build file that fails is logged once and not read again on
        // every call.
        BuildListRead() = true;
        BuildList().clear();
        try {
            const ContentDocument document = Content::ReadDocument("build");
            const Json& j = JsonOf(document);
            if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
                throw ContentError(Content::PathOf("build").string() + ": needs a \"scenes\" list");
            for (auto& s : j["scenes"]) {
                // Names ahead of a bad entry stay in the list: "Splash", 5, "Game" leaves just
                // "Splash".
                if (!s.is_string())
                    throw ContentError(Content::PathOf("build").string() + ": scene names are texts");
                BuildList().push_back(s.get<std::string>());
            }
        } catch (const ContentError& e) {
            Log::Error(e.what());
        }
    }
    return BuildList();
}

std::string SceneManager::SceneNameAt(int buildIndex) {
    const auto& scenes = BuildScenes();
    // The sign is tested before the cast to an unsigned index. With three scenes 0 to 2 are valid;
    // -1 and 3 give the empty name that the index overloads report as a failure.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size())) return {};
    return scenes[static_cast<size_t>(buildIndex)];
}

Scene* SceneManager::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    ContentDocument document;
    try {
        // Read before any scene is unloaded, so a document that cannot be read leaves the running
        // scenes as they were.
        document = Content::ReadDocument("scenes/" + name);
    } catch (const ContentError& e) {
        ReportLoadFailure("Scene '" + name + "' couldn't be loaded: " + e.what());
        return nullptr;
    }
    Runtime& rt = Runtime::Get();
    if (mode == LoadSceneMode::Single)
        for (Scene* s : rt.LoadedScenes())
            rt.UnloadScene(s);
    Scene* scene = rt.CreateScene(name, IndexOf(name));
    Scene* previousActive = rt.ActiveScene();
    // An additive load becomes the active scene only when there is none. This is settled before
    // the content is built, so code run by the loader already finds the right active scene.
    if (mode == LoadSceneMode::Single || !previousActive) rt.SetActiveScene(scene);
    try {
        ContentLoader::LoadScene(document.Root(), Content::PathOf("scenes/" + name).string(), scene);
    } catch (const ContentError& e) {
        ReportLoadFailure("Scene '" + name + "' couldn't be loaded: " + e.what());
        // The partly filled scene is removed and sceneLoaded is not raised. A single load has
        // unloaded the earlier scenes by now, and they are not brought back.
        rt.UnloadScene(scene);
        return nullptr;
    }
    sceneLoaded().Raise(scene, mode);
    return scene;
}

Task<Scene*> SceneManager::LoadSceneAsync(std::string name, LoadSceneMode mode) {
    return AwaitLoad(std::move(name), mode);
}

Task<Scene*> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    std::string name = SceneNameAt(buildIndex);
    if (name.empty()) {
        ReportLoadFailure("Scene with build index " + std::to_string(buildIndex) +
                          " couldn't be loaded: not in the build");
        // Nothing is queued; the caller gets the same null as from a load that failed.
        return FromResult<Scene*>(nullptr);
    }
    return AwaitLoad(std::move(name), mode);
}

void SceneManager::LoadScene(std::string name, LoadSceneMode mode) {
    // The name is captured by value, as the callback runs after this call has returned.
    Runtime::Get().AtEndOfFrame([name, mode] { LoadSceneNow(name, mode); });
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    std::string name = SceneNameAt(buildIndex);
    if (name.empty()) {
        ReportLoadFailure("Scene with build index " + std::to_string(buildIndex) +
                          " couldn't be loaded: not in the build");
        return;
    }
    LoadScene(name, mode);
}

void SceneManager::UnloadScene(const std::string& name) {
    Runtime::Get().UnloadScene(Runtime::Get().FindScene(name));
}

Scene* SceneManager::GetActiveScene() {
    return Runtime::Get().ActiveScene();
}
void SceneManager::SetActiveScene(Scene* scene) {
    Runtime::Get().SetActiveScene(scene);
}
Scene* SceneManager::GetSceneByName(const std::string& name) {
    return Runtime::Get().FindScene(name);
}
int SceneManager::sceneCount() {
    return static_cast<int>(Runtime::Get().LoadedScenes().size());
}

} // namespace Engine
