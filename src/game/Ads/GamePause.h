#pragma once
// The pause that a reward popup with a decline button holds while it is shown: the game state goes from
// Started to Paused and back. Kept in one place so that the game-wide pause owner can take it over.
namespace Ostrel::Ads {

// Started -> Paused; any other state is left alone.
void PauseGameForPopup();
// Paused -> Started; any other state is left alone.
void ResumeGameFromPopup();

} // namespace Ostrel::Ads
