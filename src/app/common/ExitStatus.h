#pragma once
// The exit statuses of gamecafe, one per kind of failure, and what the hosts tell the player about them.
// A run that lost progress or could not load its content never ends with 0.
#include <optional>
#include <string>

namespace App {

enum ExitStatus : int {
    Success = 0,
    NoDesktop = 1,        // --has-desktop: this build has no desktop host
    UsageError = 2,       // a wrong argument, or a --data-dir that is not a folder
    DataFolderFailed = 3, // the data folder cannot be created or written
    ContentFailed = 4,    // a content file failed to load
    FinalSaveFailed = 5,  // the save at quit did not reach the disk
};

// The status for the failures reported so far (the first kind in the order above wins), 0 without any.
ExitStatus StatusOfFailures();
// One line naming the failure behind a non-zero status, e.g. "progress not saved: Error writing file: ...";
// none when there is no failure.
std::optional<std::string> FailureNotice();
// The lines of --help that list the statuses.
std::string ExitStatusHelp();

} // namespace App
