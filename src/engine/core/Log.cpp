/*
 * Sends each line to one destination under a single mutex. While logging is enabled that is the
 * sink, or stderr when none is set; while it is disabled only errors pass, to the error copy or
 * else stderr. Failures of unobserved tasks are also collected in a list, whether or not logging
 * is enabled.
 */
#include "engine/core/Log.h"

#include "engine/core/Object.h"

#include <cstdio>
#include <mutex>

namespace Engine::Log {
namespace {
struct State {
    std::mutex mutex;
    bool enabled = true;
    Sink sink;
    Sink errorCopy;
    std::vector<std::string> unobserved;
};
State& S() {
    static State s;
    return s;
}
const char* Prefix(LogType t) {
    switch (t) {
    case LogType::Info: return "";
    case LogType::Warning: return "warning: ";
    case LogType::Error: return "error: ";
    }
    return "";
}
} // namespace

// The sinks run with the mutex held, so they must not call back into this log.
void Write(LogType type, std::string_view text, const Object* context) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.enabled && type != LogType::Error) return;
    LogLine line{type, std::string(text), context ? context->name : std::string()};
    if (!s.enabled) {
        if (s.errorCopy)
            s.errorCopy(line);
        else
            std::fprintf(stderr, "%s%s\n", Prefix(type), line.text.c_str());
        return;
    }
    if (s.sink) {
        s.sink(line);
        return;
    }
    std::fprintf(stderr, "%s%s\n", Prefix(type), line.text.c_str());
}

void Info(std::string_view text, const Object* context) { Write(LogType::Info, text, context); }
void Warning(std::string_view text, const Object* context) { Write(LogType::Warning, text, context); }
void Error(std::string_view text, const Object* context) { Write(LogType::Error, text, context); }

void SetEnabled(bool enabled) {
    std::lock_guard lock(S().mutex);
    S().enabled = enabled;
}
bool IsEnabled() {
    std::lock_guard lock(S().mutex);
    return S().enabled;
}
void SetSink(Sink sink) {
    std::lock_guard lock(S().mutex);
    S().sink = std::move(sink);
}

// Used only while logging is disabled; otherwise errors go to the ordinary sink alone.
void SetErrorCopy(Sink sink) {
    std::lock_guard lock(S().mutex);
    S().errorCopy = std::move(sink);
}

void UnobservedFailure(std::exception_ptr error) {
    std::string what = "unknown exception";
    // Rethrowing is the way to reach the text of an exception_ptr; a null pointer or a type
    // outside std::exception keeps the default text.
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    {
        // The inner scope releases the mutex before Error, which locks it again in Write.
        std::lock_guard lock(S().mutex);
        S().unobserved.push_back(what);
    }
    Error("Unobserved task failure: " + what);
}
const std::vector<std::string>& UnobservedFailures() { return S().unobserved; }
void ClearUnobservedFailures() {
    std::lock_guard lock(S().mutex);
    S().unobserved.clear();
}

} // namespace Engine::Log
