#pragma once
// The desktop host: a window that plays the café in real time on the steady clock. Each frame it takes the
// window's events as input, applies the input script's actions that are due, runs the engine's frame, and
// draws the world through the game's camera with the interface on top. It quits through the engine's quit
// path when the window is closed, the game asks to quit, or --seconds have passed (saving the window as a
// PNG first when --screenshot is given). Without a display it falls back to the headless host, unless a
// screenshot was asked for.
#include "common/CommandLine.h"
#include "common/InputScript.h"

#include <iosfwd>
#include <vector>

namespace App {

// Returns the process exit code.
int RunDesktop(const Options& options, const std::vector<ScriptAction>& script, std::ostream& out);

} // namespace App
