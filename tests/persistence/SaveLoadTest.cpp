// The file layer: exact files, the last-bytes cache, backups, fall-backs on bad files and folders, and the
// order of saves of one key.
#include "persistence/PersistenceFixture.h"

#include "SaveUtility/RecordBytes.h"
#include "engine/core/Failures.h"
#include "engine/serialization/MessagePackWriter.h"

#include <algorithm>
#include <atomic>
#include <sys/stat.h>
#include <thread>

namespace PersistenceTests {
namespace {

using Ostrel::RoomSystem::RoomData;
namespace RecordBytes = Ostrel::SaveUtility::RecordBytes;

class SaveLoadTest : public PersistenceFixture {
protected:
    const std::string key = "0123456789abcdef0123456789abcdef";
    void SetUp() override {
        PersistenceFixture::SetUp();
        SaveLoad::DataFolderPath();
    }
    // Proof of a write: a main file changed behind the layer's back keeps its bytes when nothing is written.
    void TamperMain(std::string_view hex) { WriteHex(MainFile(key), hex); }
    // The one file moved aside from `path` ("<name>.unreadable-<time>"); an empty path when there is none.
    fs::path Aside(const fs::path& path) const {
        fs::path found;
        for (const auto& entry : fs::directory_iterator(path.parent_path()))
            if (entry.path().filename().string().rfind(path.filename().string() + ".unreadable-", 0) == 0) {
                EXPECT_TRUE(found.empty()) << "two files moved aside from " << path;
                found = entry.path();
            }
        EXPECT_FALSE(found.empty()) << "nothing moved aside from " << path;
        return found;
    }

    // The next launch: a data folder the layer has not set up yet, holding what the last run left.
    fs::path NextFolder() const { return dataDir / ("next" + std::to_string(launch)) / "data"; }
    void Launch() {
        Engine::Application::SetPersistentDataPath(NextFolder().parent_path());
        SaveLoad::DataFolderPath();
    }
    int launch = 1;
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
    const char* line;        // a line the load writes, or nullptr
    const char* mainAfter;   // nullptr: no main file afterwards
    bool movedAside = false; // both copies unreadable: each is renamed "<name>.unreadable-<time>"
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
    {"both corrupt", "92 CD", "A1", std::nullopt, "Both main and backup files corrupted", nullptr, true},
    {"main corrupt, no backup", "92 CD", nullptr, std::nullopt, "Both main and backup files corrupted",
     nullptr, true},
    {"restored backup corrupt", nullptr, "92 CD", std::nullopt, "Both main and backup files corrupted",
     nullptr, true},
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
            if (c.movedAside) {
                // Nothing readable is left where the next save writes; the bytes are kept beside it.
                EXPECT_FALSE(fs::exists(MainFile(key)));
                EXPECT_FALSE(fs::exists(BackupFile(key)));
                const char* mainBytes = c.main ? c.main : c.backup; // a missing main was restored first
                EXPECT_EQ(ReadHex(Aside(MainFile(key))), TestHex::Text(TestHex::Bytes(mainBytes)));
                if (c.backup)
                    EXPECT_EQ(ReadHex(Aside(BackupFile(key))), TestHex::Text(TestHex::Bytes(c.backup)));
                EXPECT_TRUE(LogContains(Aside(MainFile(key)).string()));
                continue;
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

TEST_F(SaveLoadTest, SaveAfterALoadFromTheBackupWritesAndKeepsTheGoodBackup) {
    for (const char* unreadable : {"92 CD", ""}) {
        SCOPED_TRACE(unreadable);
        WriteHex(MainFile(key), unreadable);
        WriteHex(BackupFile(key), "92 05 FF");
        SaveLoad::ClearCache();
        ASSERT_EQ(Await(SaveLoad::LoadDataAsync<RoomData>(key)), (RoomData{5, -1}));

        EXPECT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{5, -1}));
        EXPECT_EQ(ReadHex(MainFile(key)), "92 05 FF");
        EXPECT_EQ(ReadHex(BackupFile(key)), "92 05 FF");
    }
}

TEST_F(SaveLoadTest, MainFileThatDoesNotDecodeNeverBecomesTheBackup) {
    // No load in this run: the save itself sees that the main file is not one whole value.
    WriteHex(MainFile(key), "92 02");
    WriteHex(BackupFile(key), "92 01 FF");
    EXPECT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{3, -1}));
    EXPECT_EQ(ReadHex(BackupFile(key)), "92 01 FF");
    // A whole main file does.
    EXPECT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{4, -1}));
    EXPECT_EQ(ReadHex(BackupFile(key)), "92 03 FF");
}

TEST_F(SaveLoadTest, MainFileRefusedByTheCallerIsUnreadableAndKeepsTheBackup) {
    WriteHex(MainFile(key), "92 09 FF");
    WriteHex(BackupFile(key), "92 05 FF");
    auto refuseNine = [](const RoomData& room) { return room.RoomLevel != 9; };

    EXPECT_EQ(SaveLoad::LoadDataSync<RoomData>(key, refuseNine), (RoomData{5, -1}));
    EXPECT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{6, -1}));
    EXPECT_EQ(ReadHex(BackupFile(key)), "92 05 FF");
}

TEST_F(SaveLoadTest, MainPathThatIsNotAFileFallsBackToTheBackupAndIsMovedAsideBySaving) {
    fs::create_directories(MainFile(key));
    WriteHex(BackupFile(key), "92 05 FF");

    EXPECT_FALSE(SaveLoad::FileExists(key));
    EXPECT_EQ(Await(SaveLoad::LoadDataAsync<RoomData>(key)), (RoomData{5, -1}));
    EXPECT_EQ(SaveLoad::LoadDataSync<RoomData>(key), (RoomData{5, -1}));
    EXPECT_TRUE(fs::is_directory(MainFile(key))); // a load changes nothing

    EXPECT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{6, -1}));
    EXPECT_EQ(ReadHex(MainFile(key)), "92 06 FF");
    EXPECT_EQ(ReadHex(BackupFile(key)), "92 05 FF");
    EXPECT_TRUE(fs::is_directory(Aside(MainFile(key))));
    EXPECT_EQ(CountLines("was not a file; moved aside to " + Aside(MainFile(key)).string()), 1);
}

TEST_F(SaveLoadTest, BothCopiesUnreadableAreReportedWithTheLayersLoggingOff) {
    SaveLoad::SetLoggingEnabled(false);
    WriteHex(MainFile(key), "92 CD");
    WriteHex(BackupFile(key), "A1");
    EXPECT_FALSE(SaveLoad::LoadDataSync<RoomData>(key).has_value());
    ASSERT_EQ(CountLines("Both main and backup files corrupted for " + key), 1);
    EXPECT_EQ(logLines.back().type, Engine::LogType::Error);
    // The fresh record saved next overwrites nothing that was there.
    EXPECT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{0, -1}));
    EXPECT_EQ(ReadHex(Aside(MainFile(key))), "92 CD");
    EXPECT_EQ(ReadHex(Aside(BackupFile(key))), "A1");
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
    EXPECT_EQ(CountLines("Error writing file: "), 1); // the repeat of a failure is not an error again
    EXPECT_EQ(CountLines("Error writing file again: "), 1);
}

TEST_F(SaveLoadTest, DataFolderRemovedDuringTheRunFailsSavesWithoutThrowing) {
    ASSERT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{2, -1}));
    fs::remove_all(Folder());

    EXPECT_FALSE(SaveLoad::TrySaveDataSync(key, RoomData{3, -1}));
    EXPECT_FALSE(Await(SaveLoad::TrySaveDataAsync(key, RoomData{3, -1})));
    EXPECT_EQ(CountLines("Error writing file: "), 1); // the repeat of a failure is not an error again
    EXPECT_EQ(CountLines("Error writing file again: "), 1);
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

// A save whose encoding is left to the worker: a throw there fails it with the same line and touches no file;
// such saves land in the order they were made, whenever their encoders finish.
TEST_F(SaveLoadTest, SavesEncodedOnTheWorkerFailCleanlyAndLandInTheOrderTheyWereMade) {
    EXPECT_FALSE(Await(SaveLoad::TrySaveEncodedOnWorkerAsync(
        key, []() -> SaveLoad::Bytes { throw std::runtime_error("bad value"); })));
    EXPECT_EQ(CountLines("Failed to serialize data for " + key + ": bad value"), 1);
    EXPECT_FALSE(fs::exists(MainFile(key)));

    std::vector<Engine::Task<bool>> saves;
    for (int level = 1; level <= 8; ++level)
        saves.push_back(SaveLoad::TrySaveEncodedOnWorkerAsync(key, [level] {
            return Ostrel::SaveUtility::RecordBytes::Encode(RoomData{level, -1});
        }));
    for (auto& save : saves)
        EXPECT_TRUE(Await(std::move(save)));
    EXPECT_EQ(ReadHex(MainFile(key)), "92 08 FF");
}

// ---- start-up recovery and groups -------------------------------------------------------------------------

// A journal as a group commit writes it: an array of [key, bytes] pairs.
std::vector<uint8_t> Journal(const std::vector<std::pair<std::string, std::string>>& entries) {
    Engine::MessagePackWriter writer;
    writer.WriteArrayHeader(static_cast<uint32_t>(entries.size()));
    for (const auto& [entryKey, hex] : entries) {
        writer.WriteArrayHeader(2);
        writer.WriteString(entryKey);
        writer.WriteBinary(TestHex::Bytes(hex));
    }
    return writer.TakeBytes();
}

using RecoveryTest = SaveLoadTest;

TEST_F(RecoveryTest, TemporariesOfKilledWritesAreRemovedAtStart) {
    WriteHex(NextFolder() / "global-simple-save.msgpack.tmp-a8Zq01", "C4");
    WriteHex(NextFolder() / (key + ".msgpack.tmp-XXXXXX"), "92");
    WriteHex(NextFolder() / (key + ".msgpack"), "92 02 FF");
    WriteHex(NextFolder() / "notes.tmp-1", "00"); // not a temporary of ours
    Launch();

    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(NextFolder()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{key + ".msgpack", "notes.tmp-1"}));
}

TEST_F(RecoveryTest, AJournalLeftByAKilledGroupCommitIsFinishedBeforeAnythingIsRead) {
    const std::string other = "fedcba9876543210fedcba9876543210";
    // Killed after the journal and the first file: the second file still holds the state before the group.
    WriteHex(NextFolder() / (key + ".msgpack"), "92 03 FF");
    WriteHex(NextFolder() / (other + ".msgpack"), "92 01 FF");
    WriteBytes(NextFolder() / "group-save.journal", Journal({{key, "92 03 FF"}, {other, "92 04 FF"}}));
    Launch();

    EXPECT_FALSE(fs::exists(NextFolder() / "group-save.journal"));
    EXPECT_EQ(SaveLoad::LoadDataSync<RoomData>(other), (RoomData{4, -1}));
    EXPECT_EQ(ReadHex(NextFolder() / (other + ".msgpack.bak")), "92 01 FF");
    EXPECT_EQ(SaveLoad::LoadDataSync<RoomData>(key), (RoomData{3, -1}));
    EXPECT_EQ(CountLines("Finished the interrupted group save of 2 files"), 1);
}

TEST_F(RecoveryTest, AnUnreadableJournalIsMovedAsideAndTheFilesStayAsTheyAre) {
    std::vector<uint8_t> cut = Journal({{key, "92 03 FF"}});
    cut.pop_back();
    for (const std::vector<uint8_t>& journal : {cut, Journal({{"../escape", "92 03 FF"}})}) {
        ++launch;
        logLines.clear();
        WriteHex(NextFolder() / (key + ".msgpack"), "92 01 FF");
        WriteBytes(NextFolder() / "group-save.journal", journal);
        Launch();

        EXPECT_EQ(SaveLoad::LoadDataSync<RoomData>(key), (RoomData{1, -1}));
        EXPECT_FALSE(fs::exists(NextFolder() / "group-save.journal"));
        EXPECT_FALSE(fs::exists(NextFolder().parent_path() / "escape.msgpack"));
        EXPECT_EQ(CountLines("The journal of an interrupted group save is unreadable; moved aside to "), 1);
    }
}

TEST_F(SaveLoadTest, GroupedSavesAreWrittenOnlyByTheCommitAndLeaveNoJournal) {
    const std::string other = "fedcba9876543210fedcba9876543210";
    ASSERT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{1, -1}));
    {
        SaveLoad::Group group;
        EXPECT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{2, -1}));
        EXPECT_TRUE(SaveLoad::TrySaveDataSync(other, RoomData{7, -1}));
        EXPECT_TRUE(SaveLoad::TrySaveDataSync(other, RoomData{8, -1})); // the latest bytes of a key win
        EXPECT_EQ(ReadHex(MainFile(key)), "92 01 FF");
        EXPECT_FALSE(fs::exists(MainFile(other)));
        EXPECT_EQ(group.Keys().size(), 2u);

        EXPECT_TRUE(Await(group.CommitAsync()));
    }
    EXPECT_EQ(ReadHex(MainFile(key)), "92 02 FF");
    EXPECT_EQ(ReadHex(BackupFile(key)), "92 01 FF");
    EXPECT_EQ(ReadHex(MainFile(other)), "92 08 FF");
    EXPECT_FALSE(fs::exists(Folder() / "group-save.journal"));
    EXPECT_TRUE(Temporaries().empty());
    // After the group the layer saves single keys as before.
    EXPECT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{3, -1}));
    EXPECT_EQ(ReadHex(MainFile(key)), "92 03 FF");
}

TEST_F(SaveLoadTest, AGroupThatCannotWriteItsJournalWritesNothingAndIsReported) {
    ASSERT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{1, -1}));
    SaveLoad::Group group;
    ASSERT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{2, -1}));
    fs::create_directories(Folder() / "group-save.journal" / "in the way");

    EXPECT_FALSE(group.CommitSync());
    EXPECT_EQ(ReadHex(MainFile(key)), "92 01 FF");
    EXPECT_EQ(CountLines("Error writing file: "), 1);
    EXPECT_TRUE(Engine::Failures::Has(Engine::FailureKind::DataFolder));
}

// An entry that carries its own value is encoded by the commit, on the worker, not when it joins the group;
// an entry whose bytes equal the key's file is not written again.
TEST_F(SaveLoadTest, AGroupEntryIsEncodedByTheCommitOnTheWorker) {
    const std::string other = "fedcba9876543210fedcba9876543210";
    ASSERT_TRUE(SaveLoad::TrySaveDataSync(other, RoomData{1, -1}));
    std::atomic<int> encoded{0};
    std::thread::id encodedOn;
    {
        SaveLoad::Group group;
        EXPECT_TRUE(SaveLoad::TrySaveOwnedSync(key, [&] {
            ++encoded;
            encodedOn = std::this_thread::get_id();
            return RecordBytes::Encode(RoomData{2, -1});
        }));
        EXPECT_TRUE(SaveLoad::TrySaveOwnedSync(other, [] { return RecordBytes::Encode(RoomData{1, -1}); }));
        EXPECT_EQ(encoded, 0);
        EXPECT_TRUE(Await(group.CommitAsync()));
    }
    EXPECT_EQ(encoded, 1);
    EXPECT_NE(encodedOn, std::this_thread::get_id());
    EXPECT_EQ(ReadHex(MainFile(key)), "92 02 FF");
    EXPECT_FALSE(fs::exists(BackupFile(other))) << "the unchanged file was written again";
    EXPECT_EQ(CountLines("Group of 1 files saved together."), 1);
    EXPECT_FALSE(fs::exists(Folder() / "group-save.journal"));
}

// The latest save of a key in a group wins even when it brings the key back to the bytes of its file: the
// commit then leaves the file as it is.
TEST_F(SaveLoadTest, AGroupKeyChangedBackToItsFileIsNotWritten) {
    ASSERT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{1, -1}));
    SaveLoad::Group group;
    EXPECT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{5, -1}));
    EXPECT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{1, -1}));

    EXPECT_TRUE(Await(group.CommitAsync()));
    EXPECT_EQ(ReadHex(MainFile(key)), "92 01 FF");
    EXPECT_FALSE(fs::exists(BackupFile(key)));
}

// A save of a key made after the key joined a group, which lands before the group's commit, is newer: the
// commit leaves it and writes the group's other files.
TEST_F(SaveLoadTest, AGroupNeverOverwritesALaterSaveOfItsKeys) {
    const std::string other = "fedcba9876543210fedcba9876543210";
    SaveLoad::Group group;
    EXPECT_TRUE(SaveLoad::TrySaveOwnedSync(key, [] { return RecordBytes::Encode(RoomData{2, -1}); }));
    EXPECT_TRUE(SaveLoad::TrySaveOwnedSync(other, [] { return RecordBytes::Encode(RoomData{5, -1}); }));
    EXPECT_TRUE(Await(SaveLoad::TrySaveEncodedOnWorkerAsync(key, [] {
        return RecordBytes::Encode(RoomData{3, -1});
    })));

    EXPECT_TRUE(Await(group.CommitAsync()));
    EXPECT_EQ(ReadHex(MainFile(key)), "92 03 FF");
    EXPECT_EQ(ReadHex(MainFile(other)), "92 05 FF");
}

// One entry that cannot be encoded fails the whole group, at quit and in play: its files stay as they were,
// no journal is left, and the failure is logged.
TEST_F(SaveLoadTest, AGroupEntryThatCannotBeEncodedFailsTheCommitAndWritesNothing) {
    const std::string other = "fedcba9876543210fedcba9876543210";
    ASSERT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{1, -1}));
    for (const bool async : {false, true}) {
        SCOPED_TRACE(async ? "CommitAsync" : "CommitSync");
        SaveLoad::Group group;
        EXPECT_TRUE(SaveLoad::TrySaveOwnedSync(key, [] { return RecordBytes::Encode(RoomData{2, -1}); }));
        EXPECT_TRUE(SaveLoad::TrySaveOwnedSync(
            other, []() -> SaveLoad::Bytes { throw std::runtime_error("bad value"); }));
        EXPECT_FALSE(async ? Await(group.CommitAsync()) : group.CommitSync());
    }
    EXPECT_EQ(ReadHex(MainFile(key)), "92 01 FF");
    EXPECT_FALSE(fs::exists(MainFile(other)));
    EXPECT_FALSE(fs::exists(Folder() / "group-save.journal"));
    EXPECT_EQ(CountLines("Failed to serialize data for " + other + ": bad value"), 2);
}

TEST_F(SaveLoadTest, HeldSavesWriteNothingUntilReleased) {
    SaveLoad::HoldSaves(true);
    EXPECT_FALSE(SaveLoad::TrySaveDataSync(key, RoomData{1, -1}));
    EXPECT_FALSE(Await(SaveLoad::TrySaveDataAsync(key, RoomData{1, -1})));
    EXPECT_FALSE(fs::exists(MainFile(key)));
    SaveLoad::HoldSaves(false);
    EXPECT_TRUE(SaveLoad::TrySaveDataSync(key, RoomData{1, -1}));
}

TEST_F(SaveLoadTest, FilesThatCannotBeWrittenAreReportedAsAFailureOfTheDataFolder) {
    fs::remove_all(Folder());
    EXPECT_FALSE(SaveLoad::TrySaveDataSync(key, RoomData{3, -1}));
    std::optional<Engine::Failure> failure = Engine::Failures::First(Engine::FailureKind::DataFolder);
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->text.find(MainFile(key).string()), std::string::npos) << failure->text;
}

} // namespace
} // namespace PersistenceTests
