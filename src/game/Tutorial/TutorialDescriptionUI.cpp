/*
 * Shows and hides a text panel in step with the manager's phase events. A start during a pause is
 * not shown at once: a routine waits for the game to run and then sends the phase through the same
 * handler again. generation_ goes up at every start and end, so a waiting routine whose number is
 * out of date does nothing.
 */
#include "Tutorial/TutorialDescriptionUI.h"

#include "GameShell/GameManager.h"
#include "Tutorial/TutorialManager.h"
#include "Utils/RoutineManager.h"

#include "engine/async/Routine.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/TextLabel.h"

#include <string>

namespace Ostrel::Tutorial {

namespace {

bool IsPaused() {
    const GameManager* game = GameManager::Instance();
    return game && game->GameState() == GameManager::GameStates::Paused;
}

bool IsStarted() {
    const GameManager* game = GameManager::Instance();
    // Without a game manager this is true, so a waiting routine does not hang on a state that
    // nothing reports.
    return !game || game->GameState() == GameManager::GameStates::Started;
}

} // namespace

void TutorialDescriptionUI::Start() {
    if (TutorialManager* manager = TutorialManager::Instance()) {
        manager_ = manager;
        startedSubscription_ = manager->OnTutorialPhaseStarted.Subscribe(
            this, [this](TutorialBase* t) { HandleOnTutorialStarted(t); });
        finishedSubscription_ = manager->OnTutorialPhaseCompleted.Subscribe(
            this, [this](TutorialBase* t) { HandleOnTutorialFinished(t); });
        // A phase restarted at registration may already run.
        if (TutorialBase* running = manager->ActiveTutorial())
            HandleOnTutorialStarted(running);
        else if (Engine::GameObject* p = panel.Get())
            p->SetActive(false);
    } else if (Engine::GameObject* p = panel.Get()) {
        p->SetActive(false);
    }
}

void TutorialDescriptionUI::OnDestroy() {
    // This is the manager subscribed to in Start, not whichever is current now; if it is gone,
    // there is nothing to unsubscribe from.
    if (TutorialManager* manager = manager_.Get()) {
        manager->OnTutorialPhaseStarted.Unsubscribe(startedSubscription_);
        manager->OnTutorialPhaseCompleted.Unsubscribe(finishedSubscription_);
    }
}

namespace {
Engine::Routine ShowWhenStarted(Engine::Ref<TutorialDescriptionUI> ui, Engine::Ref<TutorialBase> tutorial,
                                unsigned generation, const unsigned* current) {
    co_yield Engine::WaitUntil{[] { return IsStarted(); }};
    // ui is tested first because current points into that component. For example, a phase starts
    // in a pause with number 1, its end raises the counter to 2, and after the pause the routine
    // compares 2 with 1 and stops.
    if (!ui.Get() || !tutorial.Get() || *current != generation) co_return;
    ui.Get()->HandleOnTutorialStarted(tutorial.Get());
}
} // namespace

void TutorialDescriptionUI::HandleOnTutorialStarted(TutorialBase* tutorial) {
    if (!tutorial) return;
    ++generation_;
    if (IsPaused()) {
        Engine::Routine routine = ShowWhenStarted(this, tutorial, generation_, &generation_);
        if (RoutineManager* routines = RoutineManager::Instance())
            routines->StartRoutineInPool(std::move(routine));
        else
            StartCoroutine(std::move(routine));
        return;
    }
    Show(tutorial);
}

void TutorialDescriptionUI::Show(TutorialBase* tutorial) {
    if (Engine::GameObject* p = panel.Get()) p->SetActive(true);
    if (Engine::TextLabel* label = descriptionText.Get())
        label->text = std::string(tutorial->TutorialDescription());
}

void TutorialDescriptionUI::HandleOnTutorialFinished(TutorialBase*) {
    // Runs for a skipped phase too. The manager announces the end before it starts the next queued
    // phase, so the panel hides first and then shows the new text.
    ++generation_;
    if (Engine::GameObject* p = panel.Get()) p->SetActive(false);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<TutorialDescriptionUI>("TutorialDescriptionUI")
                                .Field("panel", &TutorialDescriptionUI::panel)
                                .Field("descriptionText", &TutorialDescriptionUI::descriptionText);
}

} // namespace Ostrel::Tutorial
