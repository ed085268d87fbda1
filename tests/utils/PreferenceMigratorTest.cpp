/*
 * Exercises the one-time move of integer preferences from old keys to new ones. A migrator
 * component holds the key pairs and its Start runs the move in the first frame; a flag key is then
 * stored, and later runs stop when they find it. PlayerPrefs is shared state, held in memory and
 * on disk, so the fixture resets it around each test. Some tests also reset it midway to make the
 * next read come from disk.
 */
#include "support/EngineFixture.h"

#include "Migration/PreferenceMigrator.h"

#include "engine/core/GameObject.h"
#include "engine/io/PlayerPrefs.h"

#include <fstream>

using Engine::PlayerPrefs;

namespace {

class PreferenceMigratorTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PlayerPrefs::ResetForTests();
    }
    void TearDown() override {
        PlayerPrefs::ResetForTests();
        EngineFixture::TearDown();
    }
    // The entries are filled in after the component is added, which is early enough because Start
    // reads them only in the next frame. Call Frame after this, not before.
    PreferenceMigrator* AddMigrator(std::vector<PreferenceMigrator::MigrationEntry> entries) {
        auto* m = Engine::GameObject::Create("Preference Migrator")->AddComponent<PreferenceMigrator>();
        m->migrationEntries = std::move(entries);
        return m;
    }
    static constexpr std::string_view kFlag = PreferenceMigrator::MigrationFlagKey;
};

TEST_F(PreferenceMigratorTest, BeforeItsFirstFrameTheMigratorMovesTheOldKeysOnce) {
    PlayerPrefs::SetInt("HapticOn", 42);
    AddMigrator({{"HapticOn", "hapticStatus"}, {"NeverSet", "soundStatus"}});
    Frame();

    EXPECT_EQ(PlayerPrefs::GetInt("hapticStatus"), 42);
    EXPECT_FALSE(PlayerPrefs::HasKey("HapticOn"));
    EXPECT_FALSE(PlayerPrefs::HasKey("soundStatus")) << "an absent old key is passed over";
    EXPECT_EQ(PlayerPrefs::GetInt(kFlag), 1);
    EXPECT_TRUE(LogContains("migration completed"));

    PlayerPrefs::ResetForTests(); // the flag and the moved value were written to disk
    EXPECT_EQ(PlayerPrefs::GetInt(kFlag), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("hapticStatus"), 42);
}

TEST_F(PreferenceMigratorTest, WithTheFlagPresentNothingMovesEvenWhenOldKeysExist) {
    PlayerPrefs::SetInt(kFlag, 1);
    PlayerPrefs::SetInt("HapticOn", 42);
    AddMigrator({{"HapticOn", "hapticStatus"}});
    Frame();
    // The frame has already tried the move through the component's Start; a direct call has to
    // stop at the flag as well.
    PreferenceMigrator::MigratePreferenceData();

    EXPECT_EQ(PlayerPrefs::GetInt("HapticOn"), 42);
    EXPECT_FALSE(PlayerPrefs::HasKey("hapticStatus"));
    EXPECT_TRUE(LogContains("migration already completed"));
}

TEST_F(PreferenceMigratorTest, RunningTheMoveAgainFindsNoOldKeyAndLeavesTheNewOne) {
    PlayerPrefs::SetInt("HapticOn", 42);
    AddMigrator({{"HapticOn", "hapticStatus"}});
    Frame();
    // Without the flag the move runs again, but the first run deleted HapticOn. The entry is
    // therefore skipped, and the 0 set next is not overwritten.
    PlayerPrefs::DeleteKey(kFlag);
    PlayerPrefs::SetInt("hapticStatus", 0); // changed by the game since

    PreferenceMigrator::MigratePreferenceData();
    EXPECT_EQ(PlayerPrefs::GetInt("hapticStatus"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(kFlag), 1);
}

TEST_F(PreferenceMigratorTest, TwoEntriesWithTheSameNewKeyLeaveTheLatersValue) {
    PlayerPrefs::SetInt("OldSound", 1);
    PlayerPrefs::SetInt("OlderSound", 7);
    // Entries are applied in list order: soundStatus receives 1 from the first and then 7 from the
    // second.
    AddMigrator({{"OldSound", "soundStatus"}, {"OlderSound", "soundStatus"}});
    Frame();
    EXPECT_EQ(PlayerPrefs::GetInt("soundStatus"), 7);
}

TEST_F(PreferenceMigratorTest, AnOldKeyThatHoldsNoIntegerMovesAsZero) {
    // Written by hand because SetInt cannot store a text; the reset that follows makes the next
    // read load this file.
    std::ofstream(dataDir / PlayerPrefs::kFileName) << R"({"HapticOn": "on", "soundStatus": 5})";
    PlayerPrefs::ResetForTests();
    AddMigrator({{"HapticOn", "hapticStatus"}});
    Frame();
    EXPECT_TRUE(PlayerPrefs::HasKey("hapticStatus"));
    // The default of -1 tells a stored 0 from a value that could not be read.
    EXPECT_EQ(PlayerPrefs::GetInt("hapticStatus", -1), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("HapticOn"));
}

TEST_F(PreferenceMigratorTest, WithoutAnActiveMigratorNothingMovesAndNoFlagIsSet) {
    PlayerPrefs::SetInt("HapticOn", 42);
    PreferenceMigrator* hidden = AddMigrator({{"HapticOn", "hapticStatus"}});
    // The object is switched off before any frame runs, so Start has not made the move, and the
    // direct call finds no active migrator.
    hidden->gameObject()->SetActive(false);

    PreferenceMigrator::MigratePreferenceData();
    EXPECT_TRUE(LogContains("No PreferenceMigrator object found in the scene."));
    // With no flag stored, a migrator that turns up later can still do the move.
    EXPECT_FALSE(PlayerPrefs::HasKey(kFlag));
    EXPECT_EQ(PlayerPrefs::GetInt("HapticOn"), 42);
}

TEST_F(PreferenceMigratorTest, TheMoveUsesTheFirstActiveMigratorsEntries) {
    PlayerPrefs::SetInt("A", 1);
    PlayerPrefs::SetInt("B", 2);
    AddMigrator({{"A", "a"}});
    AddMigrator({{"B", "b"}}); // its own Start finds the flag set
    Frame();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_TRUE(PlayerPrefs::HasKey("B"));
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

} // namespace
