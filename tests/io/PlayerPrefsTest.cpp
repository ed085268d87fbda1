/*
 * Checks the store of integer preferences that is kept in prefs.json in the persistent data
 * folder. The store is static: it loads the file at its first use, changes values in memory and
 * writes them only on Save. As its state outlives a test, the fixture resets it on both sides of
 * each one. Within a test, ResetForTests plays the part of a restart: it drops what is in memory,
 * so the next access loads the file again.
 */
#include "engine/io/PlayerPrefs.h"
#include "io/TempDataFolder.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using Engine::PlayerPrefs;
using TestSupport::ReadText;
using TestSupport::WriteText;

class PlayerPrefsTest : public ::testing::Test {
protected:
    // The folder member is built before this body runs, so the store is reset when the data path
    // already points to the new folder.
    PlayerPrefsTest() { PlayerPrefs::ResetForTests(); }
    // This body runs before the folder member is destroyed, so no state of the store outlives the
    // folder it came from.
    ~PlayerPrefsTest() override { PlayerPrefs::ResetForTests(); }

    TestSupport::TempDataFolder folder;
};

TEST_F(PlayerPrefsTest, SetGetHasAndDelete) {
    EXPECT_FALSE(PlayerPrefs::HasKey("DailyBonus_Day1_claimed"));
    EXPECT_EQ(PlayerPrefs::GetInt("DailyBonus_Day1_claimed"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("DailyBonus_Day1_claimed", 7), 7);

    PlayerPrefs::SetInt("DailyBonus_Day1_claimed", 1);
    PlayerPrefs::SetInt("min", INT_MIN);
    PlayerPrefs::SetInt("max", INT_MAX);
    EXPECT_TRUE(PlayerPrefs::HasKey("DailyBonus_Day1_claimed"));
    EXPECT_EQ(PlayerPrefs::GetInt("DailyBonus_Day1_claimed", 7), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("min"), INT_MIN);
    EXPECT_EQ(PlayerPrefs::GetInt("max"), INT_MAX);

    PlayerPrefs::DeleteKey("DailyBonus_Day1_claimed");
    // Deleting an unknown key is allowed and must leave the other keys alone.
    PlayerPrefs::DeleteKey("never set");
    EXPECT_FALSE(PlayerPrefs::HasKey("DailyBonus_Day1_claimed"));
    EXPECT_TRUE(PlayerPrefs::HasKey("min"));

    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("min"));
    EXPECT_FALSE(PlayerPrefs::HasKey("max"));
}

TEST_F(PlayerPrefsTest, SavedValuesSurviveAReload) {
    PlayerPrefs::SetInt("PlayerPrefsMigrationCompleted-v115", 1);
    PlayerPrefs::SetInt("DailyQuest_Clean_progress", -3);
    ASSERT_TRUE(PlayerPrefs::Save());
    // The keys are written in sorted order, not in the order they were set, so equal preferences
    // give equal files.
    EXPECT_EQ(ReadText(folder / "prefs.json"),
              "{\n  \"DailyQuest_Clean_progress\": -3,\n  \"PlayerPrefsMigrationCompleted-v115\": 1\n}\n");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"prefs.json"});

    // This value never reaches the file, so the reset must lose it.
    PlayerPrefs::SetInt("unsaved", 5);
    PlayerPrefs::ResetForTests();
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerPrefsMigrationCompleted-v115"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("DailyQuest_Clean_progress"), -3);
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));

    // Deleting also changes memory only; the Save that follows carries it to the file.
    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::ResetForTests();
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerPrefsMigrationCompleted-v115"));
}

TEST_F(PlayerPrefsTest, SaveWithoutChangesWritesNothing) {
    // Reading makes the store load but does not count as a change, so Save succeeds without even
    // creating the file.
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 0);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(folder.Names().empty());
}

// What another writer put in the file and the store cannot read as an integer is kept, not dropped on save.
TEST_F(PlayerPrefsTest, EntriesThatAreNotIntegersReadAsTheDefaultAndAreKept) {
    // 4294967296 is 2^32 and would become 0 if cut to 32 bits, so the range has to be checked
    // before converting. -2147483648 is INT_MIN and still fits.
    WriteText(folder / "prefs.json",
              R"({"name": "text", "ratio": 0.5, "huge": 4294967296, "negative": -2147483648, "count": 12})");
    EXPECT_TRUE(PlayerPrefs::HasKey("name"));
    EXPECT_EQ(PlayerPrefs::GetInt("name", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetInt("ratio", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetInt("huge", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetInt("negative", 9), INT_MIN);
    EXPECT_EQ(PlayerPrefs::GetInt("count"), 12);

    // Save writes only when something has changed, so one value is changed to force the whole file
    // to be rewritten.
    PlayerPrefs::SetInt("count", 13);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(ReadText(folder / "prefs.json"),
              "{\n  \"count\": 13,\n  \"huge\": 4294967296,\n  \"name\": \"text\",\n"
              "  \"negative\": -2147483648,\n  \"ratio\": 0.5\n}\n");
}

// A file that cannot be used is moved aside whole, with a warning, and the store starts empty and saves
// afresh.
TEST_F(PlayerPrefsTest, UnusableFileIsKeptAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::string content;
        std::string reason; // the part of the warning that says what is wrong
    };
    // The first text is cut off after a complete entry for "a", yet that entry must not be used.
    // The binary text is given its length of 3, because a string built from the pointer alone
    // would end at the leading zero byte.
    const std::vector<Case> cases = {
        {"not JSON", "{\"a\": 1", "parse error"},
        {"empty", "", "parse error"},
        {"not an object", "[1, 2]", "it does not hold a JSON object"},
        {"binary", std::string("\x00\xff\x01", 3), "parse error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The store still holds the values of the previous case and would not look at the new file
        // without a reset.
        PlayerPrefs::ResetForTests();
        // The file kept aside by the previous case is removed, so the checks below can only see
        // the one made in this round.
        std::filesystem::remove(folder / "prefs.json.corrupt");
        WriteText(folder / "prefs.json", c.content);

        // The capture has to exist before the first access, since that access loads the file and
        // logs the warning.
        TestSupport::CapturedLog log;
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
        ASSERT_EQ(log.Warnings().size(), 1u);
        const std::string warning = log.Warnings()[0];
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(
            warning.rfind("The preference file " + (folder / "prefs.json").string() + " cannot be used (", 0),
            0u)
            << warning;
        EXPECT_NE(warning.find(c.reason), std::string::npos) << warning;
        EXPECT_NE(warning.find("The file was kept as " + (folder / "prefs.json.corrupt").string() + "."),
                  std::string::npos)
            << warning;
        EXPECT_EQ(ReadText(folder / "prefs.json.corrupt"), c.content);
        EXPECT_FALSE(std::filesystem::exists(folder / "prefs.json"));

        PlayerPrefs::SetInt("a", 2);
        ASSERT_TRUE(PlayerPrefs::Save());
        // The reload reads the newly saved file, which must raise no second warning and leave the
        // file kept aside as it was.
        PlayerPrefs::ResetForTests();
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
        EXPECT_EQ(ReadText(folder / "prefs.json.corrupt"), c.content);
        EXPECT_EQ(log.Warnings().size(), 1u);
    }
}

TEST_F(PlayerPrefsTest, UnreadableFileIsMovedAsideToo) {
    // A folder in the place of the file can be moved aside as well, which frees the name for the
    // regular file that Save creates below.
    std::filesystem::create_directory(folder / "prefs.json");
    TestSupport::CapturedLog log;
    EXPECT_EQ(PlayerPrefs::GetInt("a", 4), 4);
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("Is a directory"), std::string::npos) << log.Warnings()[0];
    EXPECT_TRUE(std::filesystem::is_directory(folder / "prefs.json.corrupt"));

    PlayerPrefs::SetInt("a", 1);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "prefs.json"));
}

TEST_F(PlayerPrefsTest, FailedSaveWarnsAndKeepsTheChangesInMemory) {
    // The data folder is a file, so nothing can be written below it.
    WriteText(folder / "blocked", "");
    // The path is changed before the reset, so the next use of the store takes its file from the
    // blocked folder.
    Engine::Application::SetPersistentDataPath(folder / "blocked");
    PlayerPrefs::ResetForTests();

    TestSupport::CapturedLog log;
    PlayerPrefs::SetInt("a", 3);
    EXPECT_FALSE(PlayerPrefs::Save());
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_EQ(log.Warnings()[0].rfind("The preferences were not saved: ", 0), 0u) << log.Warnings()[0];
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 3);

    // Once the folder can be written, the next Save writes the changes kept in memory.
    std::filesystem::remove(folder / "blocked");
    // This works only if the failed Save left the changes marked as unsaved, as a Save without
    // changes writes nothing. "blocked" no longer exists, so Save also has to create the folder.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(ReadText(folder / "blocked" / "prefs.json"), "{\n  \"a\": 3\n}\n");
}

TEST_F(PlayerPrefsTest, TheFileIsTheOneInTheDataFolderOfTheFirstUse) {
    EXPECT_EQ(PlayerPrefs::FilePath(), folder / "prefs.json");
    // Building a second TempDataFolder points the data path to it. FilePath follows, since asking
    // for the path does not yet count as a use.
    TestSupport::TempDataFolder other;
    EXPECT_EQ(PlayerPrefs::FilePath(), other / "prefs.json");
    // The first real use fixes the file, so the change of the data path below no longer has an
    // effect until a reset.
    PlayerPrefs::SetInt("a", 1);
    Engine::Application::SetPersistentDataPath(folder.Path());
    EXPECT_EQ(PlayerPrefs::FilePath(), other / "prefs.json");
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(std::filesystem::exists(other / "prefs.json"));
    EXPECT_FALSE(std::filesystem::exists(folder / "prefs.json"));
}

} // namespace
