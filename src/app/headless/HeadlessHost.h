#pragma once
// The headless host: runs the game frame by frame on a virtual clock, as fast as the machine allows, applies
// the input script's actions at their times, prints a progress line per simulated minute, and quits through
// the engine's quit path.
#include "common/CommandLine.h"
#include "common/InputScript.h"

#include <iosfwd>

namespace App {

struct HeadlessSummary {
    double simulatedSeconds = 0;
    long long frames = 0;
    double realSeconds = 0;
};

// Runs the game already started by GameStart; returns the process exit code.
int RunHeadless(const Options& options, const std::vector<ScriptAction>& script, std::ostream& out);

} // namespace App
