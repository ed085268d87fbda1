/*
 * Switches the game between Started and Paused. The state check before each change keeps a popup
 * from overriding any other state, and without a GameManager both calls do nothing.
 */
#include "Ads/GamePause.h"

#include "GameShell/GameManager.h"

namespace Ostrel::Ads {

void PauseGameForPopup() {
    GameManager* game = GameManager::Instance();
    if (game && game->GameState() == GameManager::GameStates::Started)
        game->SetGameState(GameManager::GameStates::Paused);
}

void ResumeGameFromPopup() {
    GameManager* game = GameManager::Instance();
    if (game && game->GameState() == GameManager::GameStates::Paused)
        game->SetGameState(GameManager::GameStates::Started);
}

} // namespace Ostrel::Ads
