/*
 * Connects the start button to a handler that hides the start screen, sets the game state, gives a
 * haptic tap and records a completed progression event. If the panel or the game manager is absent
 * when the button is pressed, that step is skipped and the others still run.
 */
#include "UI/StartUI.h"

#include "GameShell/GameManager.h"

#include "engine/content/TypeRegistry.h"
#include "Analytics/GameAnalytics.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Button.h"

void StartUI::Awake() {
    if (Engine::Button* button = startButton.Get())
        button->onClick.Subscribe(this, [this] { OnStartButtonClicked(); });
}

void StartUI::OnStartButtonClicked() {
    if (Engine::GameObject* panel = startPanel.Get()) panel->SetActive(false);
    if (Ostrel::GameManager* manager = Ostrel::GameManager::Instance())
        manager->SetGameState(Ostrel::GameManager::GameStates::Started);
    Engine::Haptics::Medium();
    Ostrel::Analytics::GameAnalytics::AddProgressionEvent(Engine::GAProgressionStatus::Complete, kStartEventName);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<StartUI>("StartUI")
                                .Field("startPanel", &StartUI::startPanel)
                                .Field("startButton", &StartUI::startButton);
}
