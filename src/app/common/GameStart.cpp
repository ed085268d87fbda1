#include "common/GameStart.h"

#include "engine/async/WorkerPool.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Application.h"
#include "engine/core/Failures.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/StartupHooks.h"
#include "engine/io/PlayerPrefs.h"

#include <chrono>

namespace App {

std::string StartGame(const Options& options) {
    if (!options.dataDir.empty()) Engine::Application::SetPersistentDataPath(options.dataDir);
    auto seed = options.seed.value_or(
        static_cast<unsigned long long>(std::chrono::system_clock::now().time_since_epoch().count()));
    Engine::Random::InitState(seed);
    Engine::StartupHooks::RunBeforeSceneLoad();
    std::string error;
    std::string first = Engine::SceneManager::SceneNameAt(0);
    if (first.empty())
        error = "the build lists no scenes (content/build.json)";
    else if (!Engine::SceneManager::LoadSceneNow(first, Engine::LoadSceneMode::Single))
        error = "the first scene '" + first + "' could not be loaded";
    if (!error.empty()) Engine::Failures::Report(Engine::FailureKind::Content, error);
    return error;
}

void QuitGame() {
    Engine::Runtime::Get().Quit();
    // The file work in flight finishes and its tasks resume, and so does the file work those tasks start
    // (a save's next step), a few rounds deep, so that every last save is on disk before the process ends.
    for (int round = 0; round < 8; ++round) {
        Engine::WorkerPool::WaitIdle();
        Engine::MainThread::Drain();
    }
    Engine::WorkerPool::WaitIdle();
    Engine::PlayerPrefs::Save();
    // Frees what is still waiting (tasks of destroyed components, engine systems' state).
    Engine::Runtime::Get().Reset();
}

} // namespace App
