// The engine log's off switch never silences an error: error lines go to the error copy while it is off.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(LogTest, ErrorsWrittenWhileTheLogIsOffReachTheErrorCopyAndNothingElseDoes) {
    std::vector<std::string> shown, copied;
    Engine::Log::SetSink([&](const Engine::LogLine& line) { shown.push_back(line.text); });
    Engine::Log::SetErrorCopy([&](const Engine::LogLine& line) { copied.push_back(line.text); });

    Engine::Log::SetEnabled(false);
    Engine::Log::Info("info");
    Engine::Log::Warning("warning");
    Engine::Log::Error("Directory creation failed: no room");
    Engine::Log::SetEnabled(true);
    Engine::Log::Error("while on");

    Engine::Log::SetErrorCopy({});
    Engine::Log::SetSink({});
    EXPECT_EQ(shown, (std::vector<std::string>{"while on"}));
    EXPECT_EQ(copied, (std::vector<std::string>{"Directory creation failed: no room"}));
}

} // namespace
