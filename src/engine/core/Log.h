#pragma once
// The engine log: information, warning and error lines, a global off switch, a replaceable sink (tests capture
// lines through it) and the log of task failures that nobody observed. Error lines written while the log is
// off still reach the error copy (standard error by default): a failure is never silent.
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Object;

enum class LogType { Info, Warning, Error };

struct LogLine {
    LogType type;
    std::string text;
    std::string context; // name of the context object, empty when none
};

namespace Log {
void Info(std::string_view text, const Object* context = nullptr);
void Warning(std::string_view text, const Object* context = nullptr);
void Error(std::string_view text, const Object* context = nullptr);
void Write(LogType type, std::string_view text, const Object* context = nullptr);

// The engine's log output switch; when off, nothing reaches the sink.
void SetEnabled(bool enabled);
bool IsEnabled();

// Replaces where lines go (default: standard error). An empty function restores the default.
using Sink = std::function<void(const LogLine&)>;
void SetSink(Sink sink);
// Replaces where error lines go while the log is off (default: standard error). Empty restores the default.
void SetErrorCopy(Sink sink);

// Failures of fire-and-forget tasks: recorded, and written as an error line.
void UnobservedFailure(std::exception_ptr error);
const std::vector<std::string>& UnobservedFailures();
void ClearUnobservedFailures();
} // namespace Log

} // namespace Engine
