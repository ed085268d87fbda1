/*
 * Gives each test its own folder under the system temp directory, points the engine and the logger
 * at it, and collects engine log lines in memory. Tests look at the results through lines and
 * ReadFile, and may switch the folder or the clock midway with the static helpers. TearDown clears
 * those process-wide settings again.
 */
#pragma once
// Puts the process-wide services the utilities touch into a known state for one test, and back afterwards:
// a fresh data folder, the engine log captured, the logger unconfigured at its default level.
#include "Utils/Logger.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

class UtilsFixture : public testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id keeps test processes running side by side apart; the counter does the
        // same for tests within one process, giving names that end in -0, -1 and so on.
        dataFolder = std::filesystem::temp_directory_path() /
                     ("gamecafe-utils-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dataFolder);
        std::filesystem::create_directories(dataFolder);
        UseDataFolder(dataFolder);
        Engine::Log::SetEnabled(true);
        Engine::Log::SetSink([this](const Engine::LogLine& line) { lines.push_back(line); });
    }

    void TearDown() override {
        // The sink holds this fixture's pointer, so it has to go before the fixture is destroyed.
        Engine::Log::SetSink({});
        Engine::Log::SetEnabled(true);
        Engine::Time::SetLocalClock({});
        Engine::Application::SetPersistentDataPath({});
        Ostrel::Logging::Logger::SetLogLevel(Ostrel::Logging::LogLevel::Info);
        Ostrel::Logging::Logger::ResetConfiguration();
        std::error_code ignored;
        std::filesystem::remove_all(dataFolder, ignored);
    }

    static void UseDataFolder(const std::filesystem::path& folder) {
        Engine::Application::SetPersistentDataPath(folder);
        Ostrel::Logging::Logger::ResetConfiguration();
    }

    static void SetLocalTime(Engine::DateTime now) {
        // The clock stands still at the copied value until the next call.
        Engine::Time::SetLocalClock([now] { return now; });
    }

    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path dataFolder;
    std::vector<Engine::LogLine> lines;
};
