#pragma once
// A clean engine for each test: a virtual clock stepped by hand, an empty runtime, a private data folder,
// and the engine log captured instead of printed. Every test steps time and reads the log through these.
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace TestSupport {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

public: // the builder structs of an area take the fixture and step it too
    static constexpr double kFrameTime = 1.0 / 60.0;

    // Runs one frame after advancing the virtual clock by dt seconds. With settleFileWork on, the work in
    // flight on the worker threads finishes before the frame and after it, so that a file read or write
    // started in a frame has completed when the test looks.
    void Frame(double dt = kFrameTime);
    void Frames(int count, double dt = kFrameTime);
    // Runs frames of dt until `seconds` of virtual time have passed.
    void RunSeconds(double seconds, double dt = kFrameTime);
    // Runs frames of dt until `done` holds or `seconds` have passed; true when it held.
    bool RunUntil(const std::function<bool()>& done, double seconds, double dt = kFrameTime);
    bool settleFileWork = false;

    // Captured log lines that contain `text` (of one type, in the second form).
    int CountLines(const std::string& text) const;
    int CountLines(Engine::LogType type, const std::string& text) const;
    bool LogContains(const std::string& text) const { return CountLines(text) > 0; }
    std::vector<Engine::LogLine> logLines;
    Engine::VirtualClock clock;
    std::filesystem::path dataDir;
};

} // namespace TestSupport
