#pragma once
// The command line of the gamecafe executable.
#include "engine/core/DateTime.h"

#include <optional>
#include <string>
#include <vector>

namespace App {

struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    bool hasDesktop = false; // answers whether this build has the desktop host
    double seconds = -1;     // negative: the default of the host
    std::string dataDir;
    std::optional<unsigned long long> seed;
    double frameDt = 1.0 / 60.0;
    std::string inputFile;
    std::string screenshotFile;
    int windowWidth = 0, windowHeight = 0; // desktop: 0 = the default size for the display
    // Headless: the local date and time the game starts at; the local clock then runs with the game clock.
    std::optional<Engine::DateTime> startDate;
};

struct ParseResult {
    Options options;
    std::string error; // empty when the command line was understood
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();

} // namespace App
