#pragma once
// TutorialManager: registers the phases by kind, runs at most one at a time and queues the others first in,
// first out. The world asks it for a phase by kind (TryGetTutorial), gives the phase its target and starts
// it. It also keeps the game-wide "core-tutorials-completed" flag that the daily bonus waits for.
#include "Managers/ManagerBase.h"
#include "Tutorial/TutorialBase.h"
#include "Utils/SceneInstance.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <deque>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace Ostrel::Tutorial {

class TutorialManager : public ManagerBase {
public:
    static constexpr std::string_view coreTutorialsCompletedSaveKey = "core-tutorials-completed";

    static TutorialManager* Instance() { return instance_.Get(); }

    Engine::Event<TutorialBase*> OnTutorialPhaseStarted;
    Engine::Event<TutorialBase*> OnTutorialPhaseCompleted;

    void Awake() override;
    void OnDestroy() override;
    void Initialize() override {}

    template <class T> void RegisterTutorial(T* tutorial);
    template <class T> void UnregisterTutorial() { Unregister(typeid(T), T::kKind, false); }
    void UnregisterTutorial(TutorialBase* tutorial);
    template <class T> T* GetTutorial() const;
    template <class T> bool TryGetTutorial(T*& tutorial) const;
    template <class T> void StartTutorial() { StartPhase(GetTutorial<T>()); }
    template <class T> void CompleteTutorial() { CompleteTutorial(GetTutorial<T>()); }
    void CompleteTutorial(TutorialBase* tutorial);
    // The active phase gives up without completing (its target went away): it stays registered as not
    // started, its end is announced like a completion so that panel and trail clear, and the next queued
    // phase starts. A destroyed active phase is skipped the same way.
    void SkipTutorial(TutorialBase* tutorial);

    bool AreCoreTutorialsCompleted() const { return ReadFlag(coreTutorialsCompletedSaveKey); }
    void SetAreCoreTutorialsCompleted(bool value) { WriteFlag(coreTutorialsCompletedSaveKey, value); }
    bool HasCoreTutorialsCompleted() const { return AreCoreTutorialsCompleted(); }
    void SetCoreTutorialsCompleted() { SetAreCoreTutorialsCompleted(true); }

    bool IsAnyTutorialActive() const { return activeTutorial.Get() != nullptr; }
    TutorialBase* ActiveTutorial() const { return activeTutorial.Get(); }
    size_t QueuedCount() const { return tutorialQueue.size(); }

private:
    void Register(std::type_index kind, TutorialBase* tutorial);
    void Unregister(std::type_index kind, std::string_view kindName, bool logRemoval);
    TutorialBase* Find(std::type_index kind) const;
    void StartPhase(TutorialBase* tutorial);
    void StartNextTutorial();
    static void Warn(std::string_view kindName, std::string_view ending);

    std::unordered_map<std::type_index, Engine::Ref<TutorialBase>> tutorials;
    std::deque<Engine::Ref<TutorialBase>> tutorialQueue;
    Engine::Ref<TutorialBase> activeTutorial;
    static inline SceneInstance<TutorialManager, DuplicateRule::DestroyComponent> instance_;
};

template <class T> void TutorialManager::RegisterTutorial(T* tutorial) {
    if (Find(typeid(T))) {
        Warn(T::kKind, " is already registered.");
        return;
    }
    Register(typeid(T), tutorial);
    if (tutorial && tutorial->IsActive()) StartTutorial<T>();
}

template <class T> T* TutorialManager::GetTutorial() const {
    T* tutorial = static_cast<T*>(Find(typeid(T)));
    if (!tutorial) Warn(T::kKind, " is not registered.");
    return tutorial;
}

template <class T> bool TutorialManager::TryGetTutorial(T*& tutorial) const {
    tutorial = static_cast<T*>(Find(typeid(T)));
    return tutorial != nullptr;
}

// The world's check before it hands a phase its target: the manager exists, the phase of kind T is
// registered, and it is neither completed nor active.
template <class T> T* StartablePhase() {
    TutorialManager* manager = TutorialManager::Instance();
    T* tutorial = nullptr;
    if (!manager || !manager->TryGetTutorial(tutorial)) return nullptr;
    if (tutorial->IsCompleted() || tutorial->IsActive()) return nullptr;
    return tutorial;
}

} // namespace Ostrel::Tutorial
