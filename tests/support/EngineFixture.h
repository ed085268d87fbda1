#pragma once
// A clean engine for each test: a virtual clock stepped by hand, an empty runtime, a private data folder,
// and the engine log captured instead of printed.
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace TestSupport {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs one frame after advancing the virtual clock by dt seconds (default 1/60).
    void Step(double dt = 1.0 / 60.0);
    void StepFrames(int frames, double dt = 1.0 / 60.0);
    // Runs frames of dt until `seconds` of virtual time have passed.
    void RunFor(double seconds, double dt = 1.0 / 60.0);

    bool LogContains(const std::string& text) const;
    std::vector<Engine::LogLine> logLines;
    Engine::VirtualClock clock;
    std::filesystem::path dataDir;
};

} // namespace TestSupport
