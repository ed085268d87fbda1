#pragma once
// Test helpers for code that touches the data folder: a fresh folder used as the persistent data folder for
// one test (removed afterwards), and a capture of the engine log's lines.
#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace TestSupport {

class TempDataFolder {
public:
    TempDataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gamecafe-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
        Engine::Application::SetPersistentDataPath(path_);
    }
    ~TempDataFolder() {
        Engine::Application::SetPersistentDataPath({});
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

    // The names in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

// Writes a text file byte for byte.
inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The file's bytes as text; empty when it cannot be read.
inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file's lines, without their line ends.
inline std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Collects the engine log's lines while it lives.
class CapturedLog {
public:
    CapturedLog() {
        Engine::Log::SetEnabled(true);
        Engine::Log::SetSink([this](const Engine::LogLine& line) { lines.push_back(line); });
    }
    ~CapturedLog() { Engine::Log::SetSink({}); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    std::vector<std::string> Warnings() const {
        std::vector<std::string> texts;
        for (const auto& line : lines)
            if (line.type == Engine::LogType::Warning) texts.push_back(line.text);
        return texts;
    }

    std::vector<Engine::LogLine> lines;
};

} // namespace TestSupport
