/*
 * Maps the engine's recorded failures to the process's exit status and to a message for the
 * player, both read from one table.
 */
#include "common/ExitStatus.h"

#include "engine/core/Failures.h"

namespace App {
namespace {

struct Kind {
    Engine::FailureKind kind;
    ExitStatus status;
    const char* notice;
};
// The order is the priority: with a content and a save failure both recorded, the status is
// ContentFailed.
constexpr Kind kKinds[] = {
    {Engine::FailureKind::DataFolder, DataFolderFailed,
     "the data folder cannot be used; progress is not saved: "},
    {Engine::FailureKind::Content, ContentFailed, "the game's content failed to load: "},
    {Engine::FailureKind::Save, FinalSaveFailed, "progress not saved: "},
};

} // namespace

ExitStatus StatusOfFailures() {
    for (const Kind& k : kKinds)
        if (Engine::Failures::Has(k.kind)) return k.status;
    return Success;
}

// Walks the table in the same order as StatusOfFailures, so the text matches the status.
std::optional<std::string> FailureNotice() {
    for (const Kind& k : kKinds)
        if (std::optional<Engine::Failure> failure = Engine::Failures::First(k.kind))
            return std::string(k.notice) + failure->text;
    return std::nullopt;
}

std::string ExitStatusHelp() {
    return "exit status: 0 success; 2 usage error (also a --data-dir that is not a folder);\n"
           "             3 the data folder cannot be created or written; 4 a content file failed to load;\n"
           "             5 the final save failed\n";
}

} // namespace App
