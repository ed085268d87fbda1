#pragma once
// Failures that cost the player progress or the game itself: the data folder that cannot be created or
// written, a content file that does not load, a save that did not reach the disk. The places that meet them
// report them here (besides their log line); the hosts read them to tell the player and to choose the exit
// status. Thread-safe: file work on worker threads reports too.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

enum class FailureKind { DataFolder, Content, Save };

struct Failure {
    FailureKind kind;
    std::string text;
};

namespace Failures {
void Report(FailureKind kind, std::string_view text);
bool Has(FailureKind kind);
// The first failure reported of a kind, and the latest of any kind (what a window shows).
std::optional<Failure> First(FailureKind kind);
std::optional<Failure> Latest();
// How many failures were reported: cheap enough to watch every frame.
size_t Count();
// Forgets everything (a new launch in the same process).
void Clear();
} // namespace Failures

} // namespace Engine
