/*
 * Keeps the list of holders in a single static record that every public call reaches through
 * State(). That step first drops holds that no longer count, so even IsHeld and HoldCount can
 * resume the game.
 */
#include "UI/PanelPause.h"

#include "GameShell/GameManager.h"

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <algorithm>
#include <vector>

namespace Ostrel {
namespace {

struct Holds {
    std::vector<Engine::Ref<Engine::Object>> holders;
    // The game manager whose state the holds are about; a new one (a new scene) starts with none.
    Engine::Ref<GameManager> manager;
    // Stays false when the game was already paused by other code, so the last release leaves that
    // pause alone.
    bool pausedHere = false;
};

void Resume(Holds& holds) {
    if (!holds.pausedHere) return;
    holds.pausedHere = false;
    GameManager* game = holds.manager.Get();
    // Only a game that is still paused is resumed; one that has moved on to another state is left
    // as it is.
    if (game && game->GameState() == GameManager::GameStates::Paused)
        game->SetGameState(GameManager::GameStates::Started);
}

Holds& State() {
    static Holds holds;
    GameManager* current = GameManager::Instance();
    if (holds.manager.Get() != current) {
        holds.holders.clear();
        holds.pausedHere = false;
        holds.manager = current;
    }
    // A panel destroyed while it held lets go with it.
    if (std::erase_if(holds.holders, [](const Engine::Ref<Engine::Object>& h) { return !h; }) > 0 &&
        holds.holders.empty())
        Resume(holds);
    return holds;
}

} // namespace

void PanelPause::Hold(Engine::Object* holder) {
    if (!holder) return;
    Holds& holds = State();
    // Keeps one entry per holder, so a single Release is enough however often Hold was called.
    if (std::find(holds.holders.begin(), holds.holders.end(), holder) == holds.holders.end())
        holds.holders.emplace_back(holder);
    GameManager* game = holds.manager.Get();
    // A second holder finds the game already paused and only joins the list. If A and B hold and A
    // releases, B's entry keeps the pause.
    if (game && game->GameState() == GameManager::GameStates::Started) {
        game->SetGameState(GameManager::GameStates::Paused);
        holds.pausedHere = true;
    }
}

void PanelPause::Release(Engine::Object* holder) {
    Holds& holds = State();
    auto it = std::find(holds.holders.begin(), holds.holders.end(), holder);
    if (it == holds.holders.end()) return;
    holds.holders.erase(it);
    if (holds.holders.empty()) Resume(holds);
}

bool PanelPause::IsHeld(Engine::Object* holder) {
    const Holds& holds = State();
    return std::find(holds.holders.begin(), holds.holders.end(), holder) != holds.holders.end();
}

int PanelPause::HoldCount() {
    return static_cast<int>(State().holders.size());
}

} // namespace Ostrel
