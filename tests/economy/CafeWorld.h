#pragma once
// The running game around a test: the save system of the start-up scene (scheduler and key-value store,
// kept across scene loads), analytics recording, and a café scene to build objects in. A fixture over the
// engine fixture opens it after the engine's set-up and closes it before the engine's tear-down.
#include "support/EngineFixture.h"

#include "Currency/CurrencyManager.h"
#include "SaveUtility/MessagePackInitializer.h"
#include "SaveUtility/SaveManager.h"
#include "SaveUtility/SimpleSave.h"
#include "Utils/Logger.h"

#include "engine/async/WorkerPool.h"
#include "engine/content/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/services/Analytics.h"

#include <string>
#include <vector>

namespace EconomyTests {

class CafeWorld {
public:
    // File work settles around every frame of `engine` from here on.
    void OpenCafe(TestSupport::EngineFixture& engine) {
        engine_ = &engine;
        engine.settleFileWork = true;
        Ostrel::SaveUtility::MessagePackInitializer::Initialize();
        Ostrel::Logging::Logger::ResetConfiguration();
        Engine::Analytics::ResetForTests();
        Engine::Analytics::SetBuild("test");
        Engine::Analytics::Initialize();
        StartSaveSystem();
    }
    // The game's own shutdown first: the scheduler saves what is dirty, so nothing is left saving when the
    // runtime is reset.
    void CloseCafe() {
        Engine::Runtime::Get().Quit();
        Engine::WorkerPool::WaitIdle();
        Engine::Runtime::Get().Reset();
        Engine::Analytics::ResetForTests();
        Ostrel::Logging::Logger::ResetConfiguration();
    }

    // The start-up scene's scheduler and key-value store, kept across scene loads; one frame runs.
    void StartSaveSystem() {
        splash = Engine::Runtime::Get().CreateScene("Splash", 0);
        Engine::GameObject::CreateInScene("SaveManager", splash)
            ->AddComponent<Ostrel::SaveUtility::SaveManager>();
        store = Engine::GameObject::CreateInScene("SimpleSave", splash)
                    ->AddComponent<Ostrel::SaveUtility::SimpleSave>();
        engine_->Frame();
    }

    // Quits the way the game does (final saves), then starts a new run on the same data folder.
    void Restart() {
        Engine::Runtime::Get().Quit();
        Engine::WorkerPool::WaitIdle();
        Engine::Runtime::Get().Reset();
        Engine::Application::SetPersistentDataPath(engine_->dataDir);
        Engine::Time::SetRealClock(engine_->clock.Source());
        Ostrel::Logging::Logger::ResetConfiguration();
        cafe = nullptr;
        StartSaveSystem();
    }

    Engine::Scene* CafeScene() {
        return cafe ? cafe : (cafe = Engine::Runtime::Get().CreateScene("Cafe01", 2));
    }
    Engine::GameObject* CreateObject(const std::string& objectName, Engine::Vector3 position = {}) {
        Engine::GameObject* go = Engine::GameObject::CreateInScene(objectName, CafeScene());
        go->transform()->SetPosition(position);
        return go;
    }

    // Progression events with these parts, in the order sent.
    static std::vector<Engine::AnalyticsEvent> Progressions(const std::string& part1) {
        std::vector<Engine::AnalyticsEvent> out;
        for (auto& e : Engine::Analytics::Events())
            if (e.kind == Engine::AnalyticsEventKind::Progression && !e.parts.empty() && e.parts[0] == part1)
                out.push_back(e);
        return out;
    }

    Engine::Scene* splash = nullptr;
    Engine::Scene* cafe = nullptr;
    Ostrel::SaveUtility::SimpleSave* store = nullptr;

private:
    TestSupport::EngineFixture* engine_ = nullptr;
};

} // namespace EconomyTests
