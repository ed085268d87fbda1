/*
 * Checks what a log call leaves in two places: the engine log, captured in lines, and
 * CriticalLogs.txt in the data folder, which receives error and critical lines only. A message
 * below the minimum level reaches neither; the others are given a time, a level name and the call
 * site. Tests that compare whole lines fix the local time first. The logger holds on to the file
 * path it took on first use, so the tests that move the data folder depend on when it is reset.
 */
#include "UtilsFixture.h"

#include "engine/core/Object.h"

#include <optional>

using Ostrel::Logging::Logger;
using Ostrel::Logging::LogLevel;

namespace {

class LoggerTest : public UtilsFixture {
protected:
    // The file comes into being with the first error or critical line, so its absence shows that
    // nothing was appended.
    std::filesystem::path ErrorFile() const { return dataFolder / "CriticalLogs.txt"; }
};

} // namespace

TEST_F(LoggerTest, DebugIsDroppedAtTheDefaultLevel) {
    Logger::Log("not shown", LogLevel::Debug, nullptr, "Save", "Save.src", 1);

    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(std::filesystem::exists(ErrorFile()));
}

TEST_F(LoggerTest, CriticalLineGoesToTheEngineLogAsAnErrorAndIsAppendedToTheFile) {
    // 5 March 2025, 14:07:09 and 42 milliseconds must print as 05-03-2025 14:07:09.042: day first,
    // with the milliseconds padded to three digits.
    SetLocalTime({2025, 3, 5, 14, 7, 9, 42});

    // The folders are cut from the path, so only Save.src appears in the line.
    Logger::Log("disk full", LogLevel::Critical, nullptr, "Save", "/home/dev/cafe/Scripts/Save.src", 184);

    const std::string expected = "[05-03-2025 14:07:09.042] [Critical] disk full (at Save.src:184 in Save)";
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].type, Engine::LogType::Error);
    EXPECT_EQ(lines[0].text, expected);
    EXPECT_EQ(ReadFile(ErrorFile()), expected + "\n");
}

TEST_F(LoggerTest, EachLevelReachesItsLogTypeAndOnlyErrorsReachTheFile) {
    struct Case {
        LogLevel minimum;
        LogLevel level;
        std::optional<Engine::LogType> engineLine; // empty: nothing printed
        const char* levelName;
        bool appendsToFile;
    };
    // In the fifth row a warning is stopped by a minimum of Error. The last row casts 7 to a
    // level, which leaves no line in either place.
    const Case cases[] = {
        {LogLevel::Debug, LogLevel::Debug, Engine::LogType::Info, "Debug", false},
        {LogLevel::Info, LogLevel::Info, Engine::LogType::Info, "Info", false},
        {LogLevel::Info, LogLevel::Warning, Engine::LogType::Warning, "Warning", false},
        {LogLevel::Info, LogLevel::Error, Engine::LogType::Error, "Error", true},
        {LogLevel::Error, LogLevel::Warning, std::nullopt, "", false},
        {LogLevel::Critical, LogLevel::Critical, Engine::LogType::Error, "Critical", true},
        {LogLevel::Info, static_cast<LogLevel>(7), std::nullopt, "", false},
    };
    SetLocalTime({2024, 12, 31, 23, 59, 59, 999});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "minimum " << static_cast<int>(c.minimum) << ", level " << static_cast<int>(c.level));
        lines.clear();
        // The file goes along with the captured lines, because a leftover from the previous row
        // would spoil both the exact match and the check that no file exists.
        std::filesystem::remove(ErrorFile());
        Logger::SetLogLevel(c.minimum);

        Logger::Log("message", c.level, nullptr, "Member", "dir/File.cpp", 7);

        const std::string expected =
            std::string("[31-12-2024 23:59:59.999] [") + c.levelName + "] message (at File.cpp:7 in Member)";
        if (c.engineLine) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].type, *c.engineLine);
            EXPECT_EQ(lines[0].text, expected);
        } else {
            EXPECT_TRUE(lines.empty());
        }
        if (c.appendsToFile)
            EXPECT_EQ(ReadFile(ErrorFile()), expected + "\n");
        else
            EXPECT_FALSE(std::filesystem::exists(ErrorFile()));
    }
}

TEST_F(LoggerTest, ErrorLinesAccumulateInTheFile) {
    SetLocalTime({2025, 1, 2, 3, 4, 5, 6});
    Logger::Log("first", LogLevel::Error, nullptr, "A", "A.cpp", 1);
    Logger::Log("second", LogLevel::Critical, nullptr, "B", "B.cpp", 2);

    // The second write has to append and not truncate, so both lines stay, in the order of the
    // calls.
    EXPECT_EQ(ReadFile(ErrorFile()), "[02-01-2025 03:04:05.006] [Error] first (at A.cpp:1 in A)\n"
                                     "[02-01-2025 03:04:05.006] [Critical] second (at B.cpp:2 in B)\n");
}

TEST_F(LoggerTest, ErrorFileIsWrittenWhileTheEngineLogIsOff) {
    // Switching the engine log off silences only the printed line; the write to the file does not
    // depend on it.
    Engine::Log::SetEnabled(false);
    Logger::Log("quiet", LogLevel::Error, nullptr, "A", "A.cpp", 1);

    EXPECT_TRUE(lines.empty());
    EXPECT_NE(ReadFile(ErrorFile()).find("] [Error] quiet (at A.cpp:1 in A)\n"), std::string::npos);
}

TEST_F(LoggerTest, CallerLocationDefaultsToTheCallSite) {
    SetLocalTime({2025, 3, 5, 14, 7, 9, 42});
    // __LINE__ is the line of this statement, so adding 1 gives the line of the Log call. The two
    // statements must stay next to each other.
    const int line = __LINE__ + 1;
    Logger::Log("from here", LogLevel::Warning);

    ASSERT_EQ(lines.size(), 1u);
    // The member is TestBody because GoogleTest puts the body of a TEST_F into a method of that
    // name.
    EXPECT_EQ(lines[0].text, "[05-03-2025 14:07:09.042] [Warning] from here (at LoggerTest.cpp:" +
                                 std::to_string(line) + " in TestBody)");
}

TEST_F(LoggerTest, ContextObjectIsHandedToTheEngineLog) {
    Engine::Object button("Save Button");
    Logger::Log("clicked", LogLevel::Info, &button);

    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].context, "Save Button");
}

TEST_F(LoggerTest, FilePathIsTakenOnFirstUseAndAgainAfterReset) {
    const auto first = dataFolder / "first";
    const auto second = dataFolder / "second";
    std::filesystem::create_directories(first);
    std::filesystem::create_directories(second);

    UseDataFolder(first);
    Logger::Log("one", LogLevel::Error);
    // Only the engine's path moves here, without a reset, so the logger goes on writing to the
    // path it took for "one".
    Engine::Application::SetPersistentDataPath(second);
    Logger::Log("two", LogLevel::Error);
    EXPECT_FALSE(std::filesystem::exists(second / "CriticalLogs.txt"));

    // After the reset the logger takes the data path again at its next use, so "three" lands in
    // the second folder.
    Logger::ResetConfiguration();
    Logger::Log("three", LogLevel::Error);

    const std::string firstFile = ReadFile(first / "CriticalLogs.txt");
    EXPECT_NE(firstFile.find("] one "), std::string::npos);
    EXPECT_NE(firstFile.find("] two "), std::string::npos);
    EXPECT_EQ(firstFile.find("three"), std::string::npos);
    EXPECT_NE(ReadFile(second / "CriticalLogs.txt").find("] three "), std::string::npos);
}

TEST_F(LoggerTest, UnwritableFileIsReportedOnTheEngineLogInsteadOfThrowing) {
    // A data folder below a plain file can never be created, so the append fails.
    const auto blocker = dataFolder / "not-a-folder";
    // The stream is a temporary that closes at the end of the statement, so the plain file is in
    // place before the data folder is set below it.
    std::ofstream(blocker) << "x";
    UseDataFolder(blocker / "data");

    EXPECT_NO_THROW(Logger::Log("disk full", LogLevel::Critical, nullptr, "Save", "Save.src", 184));

    // The first line is the message itself, printed although the append fails; the second reports
    // the failure.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].type, Engine::LogType::Error);
    EXPECT_EQ(lines[1].type, Engine::LogType::Error);
    // With position 0, rfind can match only at the start, so this checks for a prefix.
    EXPECT_EQ(lines[1].text.rfind("Logger failed to write to file: ", 0), 0u) << lines[1].text;
    EXPECT_NE(lines[1].text.find("CriticalLogs.txt"), std::string::npos) << lines[1].text;
}
