#pragma once
// The analytics facade's own vocabulary, independent of any SDK.
#include <map>
#include <string>
#include <variant>

namespace Ostrel::Analytics {

enum class ProgressionStatus { Start = 0, Complete = 1, Fail = 2 };
enum class ResourceFlowType { Source = 0, Sink = 1 };
enum class ErrorSeverity { Error = 0, Critical = 1 };

// An event's parameters: text keys, values of any of these kinds.
using AnalyticsValue = std::variant<int, double, bool, std::string>;
using AnalyticsParameters = std::map<std::string, AnalyticsValue, std::less<>>;

} // namespace Ostrel::Analytics
