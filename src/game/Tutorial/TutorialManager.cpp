/*
 * Keeps one active phase, a queue of waiting ones and a map from phase type to phase. StartPhase
 * runs a phase or queues it; CompleteTutorial and SkipTutorial free the active slot, announce the
 * end and let StartNextTutorial take the next from the queue. A completed phase loses its map
 * entry and its object, while a skipped one can be started again. The completed flag and the
 * world's repair are not handled here but in TutorialBase.
 */
#include "Tutorial/TutorialManager.h"

#include "Utils/Logger.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace Ostrel::Tutorial {

using Logging::Logger;
using Logging::LogLevel;

void TutorialManager::Awake() {
    instance_.Claim(this);
}

void TutorialManager::OnDestroy() {
    instance_.Release(this);
}

void TutorialManager::Warn(std::string_view kindName, std::string_view ending) {
    Logger::Log("Tutorial of type " + std::string(kindName) + std::string(ending), LogLevel::Warning);
}

TutorialBase* TutorialManager::Find(std::type_index kind) const {
    auto found = tutorials.find(kind);
    // An entry whose object is gone reads as null, just like a missing one, so a new phase of that
    // kind can register over it.
    return found == tutorials.end() ? nullptr : found->second.Get();
}

void TutorialManager::Register(std::type_index kind, TutorialBase* tutorial) {
    tutorials[kind] = tutorial;
}

void TutorialManager::Unregister(std::type_index kind, std::string_view kindName, bool logRemoval) {
    auto found = tutorials.find(kind);
    if (found == tutorials.end()) {
        Warn(kindName, " is not registered.");
        return;
    }
    tutorials.erase(found);
    if (logRemoval)
        Logger::Log("Tutorial of type " + std::string(kindName) + " has been de-registered.", LogLevel::Info);
}

void TutorialManager::UnregisterTutorial(TutorialBase* tutorial) {
    if (!tutorial) {
        Logger::Log("Cannot unregister a null tutorial.", LogLevel::Warning);
        return;
    }
    // typeid on the object gives its real class, so the key is found even through a base pointer.
    Unregister(typeid(*tutorial), tutorial->KindName(), true);
}

void TutorialManager::StartPhase(TutorialBase* tutorial) {
    if (!tutorial) return;
    if (!activeTutorial.Get()) {
        // Set before StartTutorial, so that a phase which starts another one from there, as
        // PickupStocksTutorial does, gets it queued instead of run side by side.
        activeTutorial = tutorial;
        tutorial->StartTutorial();
        OnTutorialPhaseStarted.Raise(tutorial);
        return;
    }
    if (activeTutorial.Get() == tutorial) return;
    // Callers may ask every frame: ten requests for a waiting phase still leave one entry.
    for (const Engine::Ref<TutorialBase>& queued : tutorialQueue)
        if (queued.Get() == tutorial) return;
    tutorialQueue.emplace_back(tutorial);
    Logger::Log("Tutorial of type " + std::string(tutorial->KindName()) + " is added to the queue.",
                LogLevel::Info);
}

void TutorialManager::CompleteTutorial(TutorialBase* tutorial) {
    if (!tutorial) {
        Logger::Log("Cannot complete a null tutorial.", LogLevel::Warning);
        return;
    }
    if (activeTutorial.Get() != tutorial) {
        Logger::Log("Couldn't complete tutorial, as it is not the active tutorial.", LogLevel::Warning);
        return;
    }
    // Freed before Destroy, so the phase's OnDestroy finds that it is not active and does not skip
    // it.
    activeTutorial.Reset();
    UnregisterTutorial(tutorial);
    Engine::Object::Destroy(tutorial->gameObject());
    OnTutorialPhaseCompleted.Raise(tutorial);
    StartNextTutorial();
}

void TutorialManager::SkipTutorial(TutorialBase* tutorial) {
    if (!tutorial || activeTutorial.Get() != tutorial) return;
    activeTutorial.Reset();
    tutorial->SetIsActive(false);
    Logger::Log("Tutorial of type " + std::string(tutorial->KindName()) + " has been skipped.",
                LogLevel::Info);
    OnTutorialPhaseCompleted.Raise(tutorial);
    StartNextTutorial();
}

// A queued phase destroyed before its turn starts nothing; the rest of the queue waits for the next
// completion.
void TutorialManager::StartNextTutorial() {
    if (tutorialQueue.empty()) return;
    TutorialBase* next = tutorialQueue.front().Get();
    tutorialQueue.pop_front();
    if (!next) return;
    // The slot is taken before the start for the same reason as in StartPhase.
    activeTutorial = next;
    next->StartTutorial();
    OnTutorialPhaseStarted.Raise(next);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<TutorialManager>("TutorialManager");
}

} // namespace Ostrel::Tutorial
