// The file layer: exact files, the last-bytes cache, backups, fall-backs on bad files and folders, and the
// order of saves of one key.
#include "persistence/PersistenceFixture.h"

#include <sys/stat.h>

namespace PersistenceTests {
namespace {

using Ostrel::RoomSystem::RoomData;

class SaveLoadTest : public PersistenceFixture {
protected:
    const std::string key = "0123456789abcdef0123456789abcdef";
    void SetUp() override {
        PersistenceFixture::SetUp();
        SaveLoad::DataFolderPath();
    }
    // Proof of a write: a main file changed behind the layer's back keeps its bytes when nothing is written.
    void TamperMain(std::string_view hex) { WriteHex(MainFile(key), hex); }
};

TEST_F(SaveLoadTest, FirstSaveWritesExactlyTheRecordBytesAndNoBackup) {
    EXPECT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{2, -1}));

    EXPECT_EQ(ReadHex(MainFile(key)), "92 02 FF");
    EXPECT_FALSE(fs::exists(BackupFile(key)));
    EXPECT_TRUE(LogContains("Data saved successfully to " + MainFile(key).string() + "."));
    EXPECT_TRUE(Temporaries().empty());
}

TEST_F(SaveLoadTest, UnchangedBytesWriteNothingAndReportTrue) {
    ASSERT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{2, -1}));
    TamperMain("92 09 FF");

    EXPECT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{2, -1}));
    EXPECT_TRUE(Await(SaveLoad::TrySaveDataAsync(key, RoomData{2, -1})));

    EXPECT_EQ(ReadHex(MainFile(key)), "92 09 FF");
    EXPECT_FALSE(fs::exists(BackupFile(key)));
    EXPECT_EQ(CountLines("No changes detected for " + key + ", skipping save."), 2);
}

TEST_F(SaveLoadTest, ChangedBytesCopyThePreviousFileToTheBackupFirst) {
    ASSERT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{2, -1}));
    ASSERT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{3, 1}));

    EXPECT_EQ(ReadHex(MainFile(key)), "92 03 01");
    EXPECT_EQ(ReadHex(BackupFile(key)), "92 02 FF");
}

TEST_F(SaveLoadTest, ForcedSavesAndTheFirstSaveOfARunWriteEvenUnchangedBytes) {
    // A file from an earlier run, with the same bytes: this run has not read it, so the save writes.
    WriteHex(MainFile(key), "92 02 FF");
    ASSERT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{2, -1}));
    EXPECT_EQ(ReadHex(BackupFile(key)), "92 02 FF");

    TamperMain("92 09 FF");
    EXPECT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{2, -1}, true));
    EXPECT_EQ(ReadHex(MainFile(key)), "92 02 FF");
    EXPECT_EQ(ReadHex(BackupFile(key)), "92 09 FF");
}

TEST_F(SaveLoadTest, AsyncSaveLogsItsStartAndTheByteCount) {
    EXPECT_TRUE(Await(SaveLoad::TrySaveDataAsync(key, RoomData{2, -1})));

    EXPECT_EQ(ReadHex(MainFile(key)), "92 02 FF");
    ASSERT_EQ(CountLines("Saving started for " + key), 1);
    ASSERT_EQ(CountLines("Data saved successfully to " + MainFile(key).string() + ". (3 bytes)"), 1);
    size_t started = 0, saved = 0;
    for (size_t i = 0; i < logLines.size(); ++i) {
        if (logLines[i].text.find("Saving started") != std::string::npos) started = i;
        if (logLines[i].text.find("Data saved successfully") != std::string::npos) saved = i;
    }
    EXPECT_LT(started, saved);
}

TEST_F(SaveLoadTest, LayerLinesAreWrittenOnlyWhileLoggingIsOn) {
    SaveLoad::SetLoggingEnabled(false);
    ASSERT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{2, -1}));
    EXPECT_FALSE(LogContains("Data saved successfully"));
}

TEST_F(SaveLoadTest, EmptyKeyFailsEverySaveAndLoadsNothing) {
    EXPECT_FALSE(SaveLoad::TrySaveDataSync("", RoomData{}));
    EXPECT_FALSE(Await(SaveLoad::TrySaveDataAsync("", RoomData{})));
    EXPECT_EQ(CountLines("Invalid filename"), 2);
    EXPECT_FALSE(SaveLoad::LoadDataSync<RoomData>("").has_value());
    EXPECT_FALSE(Await(SaveLoad::LoadDataAsync<RoomData>("")).has_value());
    EXPECT_FALSE(SaveLoad::FileExists(""));
    EXPECT_FALSE(SaveLoad::DeleteData(""));
    EXPECT_TRUE(LogContains("Invalid filename: filename cannot be null or empty"));
    EXPECT_TRUE(fs::is_empty(Folder()));
}

struct NotARecord {
    int value = 0;
};

TEST_F(SaveLoadTest, ValueThatCannotBeSerialisedFailsAndTouchesNoFile) {
    EXPECT_FALSE(SaveLoad::TrySaveDataSync(key, NotARecord{}));
    EXPECT_FALSE(Await(SaveLoad::TrySaveDataAsync(key, NotARecord{})));

    EXPECT_EQ(CountLines("Failed to serialize data for " + key + ": "), 2);
    EXPECT_FALSE(fs::exists(MainFile(key)));
}

// What a load yields for each state of the two files, and what it leaves behind.
struct LoadCase {
    const char* name;
    const char* main;   // nullptr: no main file
    const char* backup; // nullptr: no backup
    std::optional<RoomData> expected;
    const char* line;      // a line the load writes, or nullptr
    const char* mainAfter; // nullptr: no main file afterwards
};

const LoadCase kLoadCases[] = {
    {"no files", nullptr, nullptr, std::nullopt, nullptr, nullptr},
    {"main file", "92 02 FF", "92 07 FF", RoomData{2, -1}, nullptr, "92 02 FF"},
    {"short array", "91 05", nullptr, RoomData{5, -1}, nullptr, "91 05"},
    {"long array", "93 05 00 07", nullptr, RoomData{5, 0}, nullptr, "93 05 00 07"},
    {"nil record", "C0", "92 07 FF", std::nullopt, nullptr, "C0"},
    {"main missing", nullptr, "92 05 FF", RoomData{5, -1}, "Restored from backup: ", "92 05 FF"},
    {"main truncated", "92 CD 03", "92 05 FF", RoomData{5, -1}, nullptr, "92 CD 03"},
    {"main random bytes", "C1 17 E3 9A", "92 05 FF", RoomData{5, -1}, nullptr, "C1 17 E3 9A"},
    {"main of the wrong kind", "A3 61 62 63", "92 05 FF", RoomData{5, -1}, nullptr, "A3 61 62 63"},
    {"main empty", "", "92 05 FF", RoomData{5, -1}, nullptr, ""},
    {"both corrupt", "92 CD", "A1", std::nullopt, "Both main and backup files corrupted", "92 CD"},
    {"main corrupt, no backup", "92 CD", nullptr, std::nullopt, "Both main and backup files corrupted",
     "92 CD"},
    {"restored backup corrupt", nullptr, "92 CD", std::nullopt, "Both main and backup files corrupted",
     "92 CD"},
};

TEST_F(SaveLoadTest, LoadTakesTheMainFileThenTheBackupThenNothing) {
    for (bool async : {false, true}) {
        for (const LoadCase& c : kLoadCases) {
            SCOPED_TRACE(std::string(c.name) + (async ? " (async)" : " (sync)"));
            fs::remove_all(Folder());
            fs::create_directories(Folder());
            SaveLoad::ClearCache();
            logLines.clear();
            if (c.main) WriteHex(MainFile(key), c.main);
            if (c.backup) WriteHex(BackupFile(key), c.backup);

            std::optional<RoomData> loaded =
                async ? Await(SaveLoad::LoadDataAsync<RoomData>(key)) : SaveLoad::LoadDataSync<RoomData>(key);

            EXPECT_EQ(loaded, c.expected);
            if (c.line) {
                EXPECT_TRUE(LogContains(c.line));
            }
            if (c.mainAfter) {
                EXPECT_EQ(ReadHex(MainFile(key)), c.mainAfter);
            } else {
                EXPECT_FALSE(fs::exists(MainFile(key)));
            }
            if (c.backup) {
                EXPECT_EQ(ReadHex(BackupFile(key)), TestHex::Text(TestHex::Bytes(c.backup)));
            } else {
                EXPECT_FALSE(fs::exists(BackupFile(key)));
            }
        }
    }
}

TEST_F(SaveLoadTest, RestoredMainFileLogsTheBackupPath) {
    WriteHex(BackupFile(key), "92 05 FF");
    ASSERT_EQ(SaveLoad::LoadDataSync<RoomData>(key), (RoomData{5, -1}));
    EXPECT_TRUE(LogContains("Restored from backup: " + BackupFile(key).string()));
}

TEST_F(SaveLoadTest, BytesReadFromTheMainFileBecomeTheCacheEntry) {
    WriteHex(BackupFile(key), "92 02 FF");
    ASSERT_TRUE(SaveLoad::LoadDataSync<RoomData>(key).has_value());
    TamperMain("92 09 FF");

    EXPECT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{2, -1}));
    EXPECT_EQ(ReadHex(MainFile(key)), "92 09 FF");
}

TEST_F(SaveLoadTest, LoadFromTheBackupLeavesTheCacheEmptySoTheNextSaveWrites) {
    WriteHex(MainFile(key), "92 CD");
    WriteHex(BackupFile(key), "92 05 FF");
    ASSERT_EQ(Await(SaveLoad::LoadDataAsync<RoomData>(key)), (RoomData{5, -1}));

    EXPECT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{5, -1}));
    EXPECT_EQ(ReadHex(MainFile(key)), "92 05 FF");
    EXPECT_EQ(ReadHex(BackupFile(key)), "92 CD");
}

TEST_F(SaveLoadTest, MissingDataFolderIsCreatedOnFirstUse) {
    const fs::path fresh = dataDir / "fresh";
    Engine::Application::SetPersistentDataPath(fresh);
    EXPECT_FALSE(fs::exists(fresh / "data"));

    EXPECT_FALSE(SaveLoad::FileExists(key));

    EXPECT_TRUE(fs::is_directory(fresh / "data"));
    EXPECT_TRUE(LogContains("Created save directory: " + (fresh / "data").string()));
}

TEST_F(SaveLoadTest, DataFolderThatCannotBeCreatedFailsSavesAndLoadsNothing) {
    const fs::path blocked = dataDir / "blocked";
    WriteHex(blocked / "data", "00"); // a file where the folder should be
    Engine::Application::SetPersistentDataPath(blocked);

    EXPECT_FALSE(SaveLoad::TrySaveDataSync(key, RoomData{2, -1}));
    EXPECT_FALSE(Await(SaveLoad::TrySaveDataAsync(key, RoomData{2, -1})));
    EXPECT_FALSE(Await(SaveLoad::LoadDataAsync<RoomData>(key)).has_value());

    EXPECT_EQ(CountLines("Directory creation failed: "), 1);
    EXPECT_EQ(CountLines("Error writing file: "), 2);
}

TEST_F(SaveLoadTest, DataFolderRemovedDuringTheRunFailsSavesWithoutThrowing) {
    ASSERT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{2, -1}));
    fs::remove_all(Folder());

    EXPECT_FALSE(SaveLoad::TrySaveDataSync(key, RoomData{3, -1}));
    EXPECT_FALSE(Await(SaveLoad::TrySaveDataAsync(key, RoomData{3, -1})));
    EXPECT_EQ(CountLines("Error writing file: "), 2);
    EXPECT_FALSE(SaveLoad::LoadDataSync<RoomData>(key).has_value());
}

TEST_F(SaveLoadTest, ReadOnlyFilesAreStillReplacedWhole) {
    ASSERT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{1, -1}));
    ASSERT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{2, -1}));
    ::chmod(MainFile(key).c_str(), 0444);
    ::chmod(BackupFile(key).c_str(), 0444);

    EXPECT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{3, -1}));

    EXPECT_EQ(ReadHex(MainFile(key)), "92 03 FF");
    EXPECT_EQ(ReadHex(BackupFile(key)), "92 02 FF");
    EXPECT_EQ(SaveLoad::LoadDataSync<RoomData>(key), (RoomData{3, -1}));
}

TEST_F(SaveLoadTest, FailedBackupCopyIsAWarningAndTheSaveGoesOn) {
    ASSERT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{1, -1}));
    fs::create_directories(BackupFile(key)); // a folder where the backup should go

    EXPECT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{2, -1}));

    EXPECT_TRUE(LogContains("Failed to create backup: "));
    EXPECT_EQ(ReadHex(MainFile(key)), "92 02 FF");
}

TEST_F(SaveLoadTest, DeleteRemovesBothFilesAndForgetsTheLastBytes) {
    EXPECT_FALSE(SaveLoad::DeleteData(key));
    EXPECT_TRUE(LogContains("No files found to delete for " + key));

    ASSERT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{1, -1}));
    ASSERT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{2, -1}));
    EXPECT_TRUE(SaveLoad::DeleteData(key));
    EXPECT_TRUE(LogContains("File deleted: " + MainFile(key).string()));
    EXPECT_FALSE(fs::exists(MainFile(key)));
    EXPECT_FALSE(fs::exists(BackupFile(key)));

    ASSERT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{2, -1}));
    EXPECT_EQ(ReadHex(MainFile(key)), "92 02 FF");
}

TEST_F(SaveLoadTest, FileExistsLooksAtTheMainFileOnly) {
    WriteHex(BackupFile(key), "92 02 FF");
    EXPECT_FALSE(SaveLoad::FileExists(key));
    WriteHex(MainFile(key), "92 02 FF");
    EXPECT_TRUE(SaveLoad::FileExists(key));
}

// A synchronous save (the quit-time save) while an asynchronous save of the same key waits for the disk:
// it does not wait for that save, and the older bytes never land over the newer ones.
TEST_F(SaveLoadTest, SyncSaveDuringAnAsyncSaveInFlightWritesTheNewerBytesAndKeepsThem) {
    auto slowDisk = std::make_unique<BlockedWorkers>();
    settleFileWork = false;
    Engine::Task<bool> older = SaveLoad::TrySaveDataAsync(key, RoomData{1, -1});

    EXPECT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{2, -1}));
    EXPECT_EQ(ReadHex(MainFile(key)), "92 02 FF");

    slowDisk.reset();
    settleFileWork = true;
    EXPECT_TRUE(Await(std::move(older)));
    EXPECT_EQ(ReadHex(MainFile(key)), "92 02 FF");
    EXPECT_FALSE(fs::exists(BackupFile(key)));
}

TEST_F(SaveLoadTest, AsyncSavesOfOneKeyLandInTheOrderTheyWereMade) {
    std::vector<Engine::Task<bool>> saves;
    for (int level = 1; level <= 8; ++level)
        saves.push_back(SaveLoad::TrySaveDataAsync(key, RoomData{level, -1}));
    for (auto& save : saves)
        EXPECT_TRUE(Await(std::move(save)));

    EXPECT_EQ(ReadHex(MainFile(key)), "92 08 FF");
    EXPECT_EQ(SaveLoad::LoadDataSync<RoomData>(key), (RoomData{8, -1}));
}

} // namespace
} // namespace PersistenceTests
