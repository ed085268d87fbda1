// How a run that lost progress or its content ends: the status of each kind of failure, the notice the hosts
// print or show, and a --data-dir that is not a folder.
#include "common/CommandLine.h"
#include "common/ExitStatus.h"
#include "engine/core/Failures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using Engine::FailureKind;

// Reported failures live in static state. Clearing it on both sides keeps reports of other tests
// out of these and the reports made here out of later ones.
class ExitStatusTest : public testing::Test {
protected:
    void SetUp() override { Engine::Failures::Clear(); }
    void TearDown() override { Engine::Failures::Clear(); }
};

// The ranking goes by kind and not by time: in both mixed cases Save is reported first, yet the
// status and the notice are those of the other kind.
TEST_F(ExitStatusTest, EachKindOfFailureHasItsStatusAndTheFirstKindWins) {
    struct Case {
        std::vector<FailureKind> reported;
        App::ExitStatus status;
        const char* notice; // the start of the notice, or nullptr for none
    };
    const Case cases[] = {
        {{}, App::Success, nullptr},
        {{FailureKind::Save}, App::FinalSaveFailed, "progress not saved: Final save failed for k"},
        {{FailureKind::Content}, App::ContentFailed, "the game's content failed to load: "},
        {{FailureKind::DataFolder},
         App::DataFolderFailed,
         "the data folder cannot be used; progress is not saved: "},
        {{FailureKind::Save, FailureKind::DataFolder},
         App::DataFolderFailed,
         "the data folder cannot be used"},
        {{FailureKind::Save, FailureKind::Content}, App::ContentFailed, "the game's content failed to load"},
    };
    for (const Case& c : cases) {
        // SetUp runs once for the whole table, so without this each case would also see the
        // failures of the cases before it.
        Engine::Failures::Clear();
        for (FailureKind kind : c.reported)
            Engine::Failures::Report(kind, kind == FailureKind::Save ? "Final save failed for k" : "reason");
        EXPECT_EQ(App::StatusOfFailures(), c.status);
        std::optional<std::string> notice = App::FailureNotice();
        ASSERT_EQ(notice.has_value(), c.notice != nullptr);
        // rfind from position 0 can match only at the start, so this compares the beginning and
        // leaves the appended reason open.
        if (c.notice) EXPECT_EQ(notice->rfind(c.notice, 0), 0u) << *notice;
    }
}

TEST_F(ExitStatusTest, TheNoticeNamesTheFirstFailureOfItsKind) {
    Engine::Failures::Report(FailureKind::DataFolder, "Error writing file: first");
    Engine::Failures::Report(FailureKind::DataFolder, "Error writing file: second");
    // The notice keeps the first reason while Latest moves on to the second, and both reports
    // count.
    EXPECT_EQ(App::FailureNotice(),
              "the data folder cannot be used; progress is not saved: Error writing file: first");
    EXPECT_EQ(Engine::Failures::Latest()->text, "Error writing file: second");
    EXPECT_EQ(Engine::Failures::Count(), 2u);
}

TEST(CommandLine, ADataDirThatIsAFileIsAUsageError) {
    // The process id keeps test runs at the same time from sharing the file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("gamecafe-not-a-folder-" + std::to_string(::getpid()));
    // The temporary stream closes at the end of this statement, so the file exists before the
    // parser looks at it.
    std::ofstream(file) << "x";
    EXPECT_EQ(App::ParseCommandLine({"--data-dir", file.string()}).error,
              "--data-dir takes a folder; '" + file.string() + "' is not one");
    // A folder that does not exist yet is fine: the game creates it.
    EXPECT_EQ(App::ParseCommandLine({"--data-dir", (file.string() + "-new")}).error, "");
    std::filesystem::remove(file);
}

TEST(CommandLine, TheHelpListsTheExitStatuses) {
    // The numbers are part of the searched text, so a status renumbered in the help must be
    // changed here too.
    EXPECT_NE(App::Usage().find("3 the data folder cannot be created or written"), std::string::npos);
    EXPECT_NE(App::Usage().find("5 the final save failed"), std::string::npos);
}

} // namespace
