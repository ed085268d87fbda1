#pragma once
// What every host does before its first frame and after its last: data folder, random seed, start-up hooks,
// the first scene of the build; and the quit path.
#include "common/CommandLine.h"

#include <string>

namespace App {

// Returns an error text when the game cannot start (no first scene).
std::string StartGame(const Options& options);
// The engine's quit path: OnApplicationQuit everywhere, every object destroyed, preferences written.
void QuitGame();

} // namespace App
