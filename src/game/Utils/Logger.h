#pragma once
// The game's logger. Every line goes to the engine log (when that is on); error and critical lines are also
// appended to "CriticalLogs.txt" in the persistent data folder, whatever the engine log's switch says.
//
// The caller's member name, file and line default to the call site, so `Logger::Log("text", LogLevel::Error)`
// is enough; pass them explicitly to log on behalf of another place.
#include <string_view>

namespace Engine {
class Object;
}

namespace Ostrel::Logging {

enum class LogLevel : int { Debug = 0, Info = 1, Warning = 2, Error = 3, Critical = 4 };

class Logger {
public:
    // Lines below the minimum level (Info at start) are dropped before anything is formatted.
    static void Log(std::string_view message, LogLevel logLevel = LogLevel::Info,
                    const Engine::Object* contextObject = nullptr,
                    std::string_view memberName = __builtin_FUNCTION(),
                    std::string_view filePath = __builtin_FILE(), int lineNumber = __builtin_LINE());

    static void SetLogLevel(LogLevel logLevel);

    // The error file's path is taken from the persistent data folder on the first call to Log. After changing
    // the data folder (tests do, between cases), call this so that the next Log call takes the path again.
    static void ResetConfiguration();
};

} // namespace Ostrel::Logging
