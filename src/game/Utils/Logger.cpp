/*
 * Filters, formats and routes log lines. Log settles the error file's path, drops lines below the
 * minimum level, builds one text line for the engine log and appends the same line to the file for
 * errors and critical messages. One shared State holds the level, the path and two locks, so
 * threads can change the settings and append without mixing their lines. A failed append is
 * reported to the engine log directly, since going through Log would try the file again.
 */
#include "Utils/Logger.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

namespace Ostrel::Logging {
namespace {

struct State {
    // Atomic, so that Log can filter without taking a lock.
    std::atomic<int> currentLogLevel{static_cast<int>(LogLevel::Info)};
    std::mutex configLock; // guards logFilePath and isConfigured
    std::filesystem::path logFilePath;
    bool isConfigured = false;
    std::mutex fileLock; // serialises appends to the error file
};

State& S() {
    // Built on first use, so a Log call made while another file's statics are being initialised
    // still finds it ready.
    static State state;
    return state;
}

std::filesystem::path ConfiguredFilePath() {
    std::lock_guard lock(S().configLock);
    if (!S().isConfigured) {
        S().logFilePath = Engine::Application::PersistentDataPath() / "CriticalLogs.txt";
        S().isConfigured = true;
    }
    // Returned as a copy made under the lock, so the caller's path stays valid if
    // ResetConfiguration clears the stored one meanwhile.
    return S().logFilePath;
}

std::string LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "Debug";
    case LogLevel::Info:
        return "Info";
    case LogLevel::Warning:
        return "Warning";
    case LogLevel::Error:
        return "Error";
    case LogLevel::Critical:
        return "Critical";
    }
    // Reached only by a number cast to LogLevel that has no name: 7 gives "7".
    return std::to_string(static_cast<int>(level));
}

// The last path element; call sites may come from either kind of separator.
std::string_view FileNameOf(std::string_view path) {
    auto slash = path.find_last_of("/\\");
    // "src/game/Main.cpp" gives "Main.cpp"; a path without a separator comes back whole. The
    // result is a view into the caller's text.
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string FormatLine(std::string_view message, LogLevel level, std::string_view memberName,
                       std::string_view filePath, int lineNumber) {
    Engine::DateTime now = Engine::Time::Now();
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "[%02d-%02d-%04d %02d:%02d:%02d.%03d] ", now.day, now.month, now.year,
                  now.hour, now.minute, now.second, now.millisecond);
    std::string line = stamp;
    line += '[';
    line += LevelName(level);
    line += "] ";
    line += message;
    line += " (at ";
    line += FileNameOf(filePath);
    line += ':';
    line += std::to_string(lineNumber);
    line += " in ";
    line += memberName;
    line += ')';
    return line;
}

// Returns the reason when the append failed.
std::optional<std::string> AppendLine(const std::filesystem::path& path, const std::string& line) {
    std::lock_guard lock(S().fileLock);
    // Cleared so that a nonzero value read below stems from this attempt and not from an earlier
    // call.
    errno = 0;
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) {
        out << line << '\n';
        // Pushes the buffered text out now, so that a failed write shows in the check below; left
        // to the destructor, the failure would go unnoticed.
        out.flush();
        if (out) return std::nullopt;
    }
    std::string reason = errno != 0 ? std::generic_category().message(errno) : "the stream reported an error";
    return "Could not append to '" + path.string() + "': " + reason;
}

} // namespace

void Logger::Log(std::string_view message, LogLevel logLevel, const Engine::Object* contextObject,
                 std::string_view memberName, std::string_view filePath, int lineNumber) {
    // Comes before the level filter, so even a dropped line settles the path.
    std::filesystem::path filePathForErrors = ConfiguredFilePath();
    // With the minimum at Warning (2), Info (1) is dropped and Warning itself passes.
    if (S().currentLogLevel.load() > static_cast<int>(logLevel)) return;

    std::string line = FormatLine(message, logLevel, memberName, filePath, lineNumber);
    switch (logLevel) {
    case LogLevel::Debug:
    case LogLevel::Info:
        Engine::Log::Info(line, contextObject);
        break;
    case LogLevel::Warning:
        Engine::Log::Warning(line, contextObject);
        break;
    case LogLevel::Error:
    case LogLevel::Critical:
        Engine::Log::Error(line, contextObject);
        break;
    }

    if (logLevel != LogLevel::Error && logLevel != LogLevel::Critical) return;
    // Every failure to open or write the file counts as an I/O failure here, permission errors included: a
    // logger that throws at the code reporting an error would turn that error into a crash.
    if (auto failure = AppendLine(filePathForErrors, line))
        Engine::Log::Error("Logger failed to write to file: " + *failure);
}

void Logger::SetLogLevel(LogLevel logLevel) {
    S().currentLogLevel.store(static_cast<int>(logLevel));
}

void Logger::ResetConfiguration() {
    std::lock_guard lock(S().configLock);
    S().logFilePath.clear();
    S().isConfigured = false;
}

} // namespace Ostrel::Logging
