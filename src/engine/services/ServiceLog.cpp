/*
 * Turns service calls into JSON lines and appends them to files in the persistent data folder.
 * ServiceLog calls Append under its lock and logs the returned warning after releasing it.
 */
#include "engine/services/ServiceLog.h"

#include "engine/core/Application.h"
#include "engine/io/Files.h"
#include "engine/services/JsonLine.h"

#include <cstdio>

namespace Engine {

std::string ServiceCall::Arg(std::string_view name) const {
    for (const auto& [key, value] : args)
        if (key == name) return value;
    return {};
}

std::string ServiceCall::ToJsonLine() const {
    nlohmann::ordered_json line;
    line["time"] = ServiceTimeStamp(time);
    line["call"] = call;
    // An argument named "time" or "call" replaces the value set above, since the object holds one
    // value per key.
    for (const auto& [key, value] : args)
        line[key] = value;
    if (!rejected.empty()) line["rejected"] = rejected;
    return JsonLineText(line);
}

std::string ServiceTimeStamp(const DateTime& t) {
    // A four-digit year gives 23 characters plus the terminator; snprintf cuts anything longer to
    // fit.
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second, t.millisecond);
    return text;
}

std::string JsonLinesFile::Append(const std::string& line) {
    const std::string text = line + "\n";
    FileStatus status = Files::AppendText(Application::PersistentDataPath() / fileName_, text);
    if (status) {
        failing_ = false;
        return {};
    }
    if (failing_) return {};
    failing_ = true;
    return "Service calls are not being written to " + fileName_ + ": " + status.error;
}

} // namespace Engine
