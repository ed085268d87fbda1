// The key-value store: typed values with the caller's default, its one file, its fall-backs, and what a
// launch reads while the file is still being read.
#include "persistence/PersistenceFixture.h"

#include "SaveUtility/CopyOnWrite.h"
#include "SaveUtility/MoneySaveDataList.h"
#include "SaveUtility/RecordBytes.h"
#include "SaveUtility/SaveData.h"
#include "SaveUtility/SaveManager.h"
#include "SaveUtility/SimpleSave.h"

namespace PersistenceTests {
namespace {

using Ostrel::MoneySaveData;
using Ostrel::MoneySaveDataList;
using Ostrel::SaveUtility::SaveManager;
using Ostrel::SaveUtility::SimpleSave;

// The store's file holding only "hapticStatus" = 1.
constexpr const char* kHapticFile = "C4 12 91 81 AC 68 61 70 74 69 63 53 74 61 74 75 73 C4 01 01";

class SimpleSaveTest : public PersistenceFixture {
protected:
    const std::string key = "global-simple-save";
    SimpleSave* store = nullptr;
    SaveManager* scheduler = nullptr;

    // The start-up scene's two persistence components.
    void Launch() {
        Engine::Scene* splash = Scene("Splash");
        scheduler = Create<SaveManager>("SaveManager", {}, splash);
        store = Create<SimpleSave>("SimpleSave", {}, splash);
    }
    void LaunchAndLoad() {
        Launch();
        for (int i = 0; i < 100 && !store->IsDataLoaded(); ++i)
            Frame();
        ASSERT_TRUE(store->IsDataLoaded());
    }
    // The process goes on, but the game starts again as after a restart.
    void Relaunch() {
        Restart();
        LaunchAndLoad();
    }
};

TEST_F(SimpleSaveTest, ValuesReadBackAtOnceAsTheCallersType) {
    LaunchAndLoad();
    const MoneySaveDataList bills{std::vector{MoneySaveData{{1, 0, -3.5f}, {0, 0, 0, 1}, 10},
                                              MoneySaveData{{2, 0, 1}, {0, 0, 0, 1}, 4}}};

    store->SetData<int>("x", 5);
    store->SetData<float>("toilet_T_cleanliness", 0.25f);
    store->SetData<std::string>("LastUpdateTime", "03/05/2025 14:07:09");
    store->SetData("moneySaveDatas", bills);

    EXPECT_EQ(store->GetData<int>("x", 0), 5);
    EXPECT_EQ(store->GetData<float>("toilet_T_cleanliness", 1.0f), 0.25f);
    EXPECT_EQ(store->GetData<std::string>("LastUpdateTime", ""), "03/05/2025 14:07:09");
    EXPECT_EQ(store->GetData<MoneySaveDataList>("moneySaveDatas", {}), bills);
    EXPECT_EQ(store->GetData<int>("never written", 42), 42);
    EXPECT_EQ(store->GetData<std::string>("LastSavedCafe", "Cafe01"), "Cafe01");
    EXPECT_TRUE(store->IsDirty());
}

TEST_F(SimpleSaveTest, BytesOfAnotherKindYieldTheDefaultAndStayStored) {
    LaunchAndLoad();
    store->SetData<std::string>("soft_currency", "lots");
    store->SetData<int>("n", 5);

    EXPECT_EQ(store->GetData<int>("soft_currency", 7), 7);
    EXPECT_TRUE(LogContains("[SimpleSave] Deserialization failed for key: soft_currency"));
    EXPECT_TRUE(store->HasKey("soft_currency"));
    EXPECT_EQ(store->GetData<float>("n", 0.0f), 5.0f);
}

TEST_F(SimpleSaveTest, EmptyKeyChangesNothing) {
    LaunchAndLoad();
    store->SetData<int>("", 1);

    EXPECT_TRUE(LogContains("[SimpleSave] Invalid key"));
    EXPECT_FALSE(store->IsDirty());
    EXPECT_FALSE(store->HasKey(""));
}

TEST_F(SimpleSaveTest, DeleteAndClearMarkTheStoreDirty) {
    LaunchAndLoad();
    EXPECT_FALSE(store->DeleteKey("x"));
    EXPECT_FALSE(store->IsDirty());
    store->SetData<int>("x", 1);
    ASSERT_TRUE(store->TrySaveSync());
    EXPECT_TRUE(store->DeleteKey("x"));
    EXPECT_TRUE(store->IsDirty());
    EXPECT_FALSE(store->HasKey("x"));
    ASSERT_TRUE(store->TrySaveSync());
    store->ClearAll();
    EXPECT_TRUE(store->IsDirty());
}

TEST_F(SimpleSaveTest, ThePeriodicSaveWritesTheBinaryWrappedStore) {
    LaunchAndLoad();
    EXPECT_FALSE(fs::exists(MainFile(key)));
    store->SetData<int>("hapticStatus", 1);

    RunSeconds(1.2);

    EXPECT_EQ(ReadHex(MainFile(key)), kHapticFile);
    EXPECT_FALSE(store->IsDirty());
    EXPECT_TRUE(LogContains("Save result: True | Size: 18"));
}

TEST_F(SimpleSaveTest, TheNextLaunchReadsWhatWasSaved) {
    LaunchAndLoad();
    store->SetData<int>("soft_currency", 1200);
    store->SetData<std::string>("LastUpdateTime", "03/05/2025 14:07:09");
    ASSERT_TRUE(store->TrySaveSync());

    Relaunch();

    EXPECT_EQ(store->GetData<int>("soft_currency", 0), 1200);
    EXPECT_EQ(store->GetData<std::string>("LastUpdateTime", ""), "03/05/2025 14:07:09");
    EXPECT_FALSE(store->IsDirty());
}

TEST_F(SimpleSaveTest, AValueSetForLaterIsProducedWhenReadOrSavedAndOnlyThen) {
    LaunchAndLoad();
    int produced = 0;
    int value = 1;
    auto later = [&] {
        store->SetDataLater<int>("tips", [&] {
            ++produced;
            return value;
        });
    };
    later();
    value = 2;
    EXPECT_TRUE(store->IsDirty());
    EXPECT_TRUE(store->HasPendingData("tips"));
    EXPECT_EQ(produced, 0);
    EXPECT_EQ(store->GetData<int>("tips", 0), 2) << "produced as it is when read";
    EXPECT_EQ(store->GetData<int>("tips", 0), 2);
    EXPECT_EQ(produced, 1);
    EXPECT_FALSE(store->HasPendingData("tips"));

    // The periodic save writes the value produced then; a restart reads it back.
    later();
    value = 3;
    RunSeconds(1.2);
    EXPECT_EQ(produced, 2);
    EXPECT_FALSE(store->IsDirty());
    Relaunch();
    EXPECT_EQ(store->GetData<int>("tips", 0), 3);

    // A direct write, a deletion or a clear after it wins over a pending value.
    struct Case {
        const char* name;
        std::function<void()> after;
        int expected;
    };
    const Case cases[] = {
        {"set", [&] { store->SetData<int>("tips", 7); }, 7},
        {"delete", [&] { EXPECT_TRUE(store->DeleteKey("tips")); }, -1},
        {"clear", [&] { store->ClearAll(); }, -1},
    };
    for (const Case& c : cases) {
        store->DeleteKey("tips");
        later();
        c.after();
        EXPECT_FALSE(store->HasPendingData("tips")) << c.name;
        EXPECT_EQ(store->GetData<int>("tips", -1), c.expected) << c.name;
        EXPECT_EQ(store->HasKey("tips"), c.expected != -1) << c.name;
    }
}

// A kept read gives what GetData gives after every kind of change: of its key, of another key, of the whole
// store, a value set for later, another default or key, a new store, the compression setting.
TEST_F(SimpleSaveTest, AKeptReadFollowsEveryChangeOfTheStore) {
    LaunchAndLoad();
    SimpleSave::KeptRead<int> kept;
    store->SetData<int>("employee_Cashier", 2);
    EXPECT_EQ(kept.Get(*store, "employee_Cashier", 0), 2);
    EXPECT_EQ(kept.Get(*store, "employee_Cashier", 0), 2);

    struct Case {
        const char* name;
        std::function<void()> change;
        const char* key;
        int defaultValue;
        int expected;
    };
    const Case cases[] = {
        {"set", [&] { store->SetData<int>("employee_Cashier", 3); }, "employee_Cashier", 0, 3},
        {"another key", [&] { store->SetData<int>("employee_Carrier", 9); }, "employee_Cashier", 0, 3},
        {"delete", [&] { store->DeleteKey("employee_Cashier"); }, "employee_Cashier", 0, 0},
        {"other default", [] {}, "employee_Cashier", 5, 5},
        {"set for later", [&] { store->SetDataLater<int>("employee_Cashier", [] { return 4; }); },
         "employee_Cashier", 0, 4},
        {"other key", [] {}, "employee_Carrier", 0, 9},
        {"clear", [&] { store->ClearAll(); }, "employee_Carrier", 1, 1},
        {"a new store",
         [&] {
             store->SetData<int>("employee_Carrier", 6);
             RunSeconds(1.2);
             Relaunch();
             store->SetData<int>("employee_Carrier", 7);
         },
         "employee_Carrier", 0, 7},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(kept.Get(*store, c.key, c.defaultValue), c.expected) << c.name;
        EXPECT_EQ(kept.Get(*store, c.key, c.defaultValue), store->GetData<int>(c.key, c.defaultValue))
            << c.name;
    }

    // Bytes that do not decode give the default and are logged at every read.
    store->SetData<std::string>("employee_Carrier", "lots");
    EXPECT_EQ(kept.Get(*store, "employee_Carrier", 8), 8);
    EXPECT_EQ(kept.Get(*store, "employee_Carrier", 8), 8);
    EXPECT_EQ(CountLines("[SimpleSave] Deserialization failed for key: employee_Carrier"), 2);

    // Compressed bytes no longer read once compression is turned off.
    SimpleSave::KeptRead<std::string> text;
    const std::string long_(400, 'a');
    store->SetData<std::string>("LongText", long_);
    ASSERT_EQ(text.Get(*store, "LongText", ""), long_);
    store->_autoCompression = false;
    EXPECT_EQ(text.Get(*store, "LongText", ""), store->GetData<std::string>("LongText", ""));
    EXPECT_NE(text.Get(*store, "LongText", ""), long_);
}

TEST_F(SimpleSaveTest, APendingValueIsWrittenBeforeTheStoreGoes) {
    LaunchAndLoad();
    store->SetDataLater<int>("tips", [] { return 9; });
    ASSERT_TRUE(store->TrySaveSync());
    Relaunch();
    EXPECT_EQ(store->GetData<int>("tips", 0), 9);

    store->SetDataLater<int>("tips", [] { return 11; });
    Engine::Runtime::Get().Quit();
    Relaunch();
    EXPECT_EQ(store->GetData<int>("tips", 0), 11) << "the quit writes it";
}

// The periodic save takes a copy of a value set for later and leaves its encoding, with the rest of the
// file, to its worker. Meanwhile the frame loop reads the value at once; a change after the copy is not in
// that save; the file is the one the store's own encoding gives, which the next launch reads.
TEST_F(SimpleSaveTest, APendingValueIsCopiedForThePeriodicSaveAndEncodedOnItsWorker) {
    LaunchAndLoad();
    std::vector<MoneySaveData> bills{MoneySaveData{{1, 0, 2}, {0, 0.5f, 0, 0.8f}, 5},
                                     MoneySaveData{{3, 0, -4}, {0, 0.1f, 0, 0.9f}, 7}};
    const MoneySaveDataList saved{bills};
    store->SetDataLater<MoneySaveDataList>("moneySaveDatas", [&] { return MoneySaveDataList{bills}; });

    auto slowDisk = std::make_unique<BlockedWorkers>();
    settleFileWork = false;
    Engine::Task<bool> save = store->TrySaveAsync();
    bills.push_back(MoneySaveData{{9, 0, 9}, {0, 0, 0, 1}, 1});
    EXPECT_FALSE(store->HasPendingData("moneySaveDatas"));
    EXPECT_EQ(store->GetData<MoneySaveDataList>("moneySaveDatas", {}), saved) << "the copy, read at once";
    slowDisk.reset();
    settleFileWork = true;
    EXPECT_TRUE(Await(std::move(save)));

    // What the store's formatter writes for the same content: the format is unchanged.
    const auto options = Engine::MessagePackSerializer::DefaultOptions().WithCompression(
        Engine::MessagePackCompression::Lz4Block);
    Ostrel::SaveUtility::SaveData expected;
    expected.Storage.Set("moneySaveDatas", Engine::MessagePackSerializer::Serialize(saved, options));
    EXPECT_EQ(ReadBytes(MainFile(key)), Ostrel::SaveUtility::RecordBytes::Encode(
                                            Engine::MessagePackSerializer::Serialize(expected, options)));
    Relaunch();
    EXPECT_EQ(store->GetData<MoneySaveDataList>("moneySaveDatas", {}), saved);
}

// A save together (a payment with what it bought) takes only copies on the frame loop, as the periodic save
// does; the group's commit encodes them. The files of both saves are what encoding the store itself gives,
// the order of its entries included (a store of many keys shows a change of order).
TEST_F(SimpleSaveTest, GroupAndPeriodicSavesWriteTheStoresOwnEncoding) {
    LaunchAndLoad();
    const auto options = Engine::MessagePackSerializer::DefaultOptions().WithCompression(
        Engine::MessagePackCompression::Lz4Block);
    // The same keys set in the same order as in the store: the same order of entries.
    Ostrel::SaveUtility::SaveData expected;
    for (int i = 0; i < 40; ++i) {
        store->SetData<int>("key_" + std::to_string(i), i * 7);
        expected.Storage.Set("key_" + std::to_string(i),
                             Engine::MessagePackSerializer::Serialize(i * 7, options));
    }
    std::vector<MoneySaveData> bills{MoneySaveData{{1, 0, 2}, {0, 0.5f, 0, 0.8f}, 5},
                                     MoneySaveData{{3, 0, -4}, {0, 0.1f, 0, 0.9f}, 7}};
    const MoneySaveDataList saved{bills};
    store->SetDataLater<MoneySaveDataList>("moneySaveDatas", [&] { return MoneySaveDataList{bills}; });
    expected.Storage.Set("moneySaveDatas", Engine::MessagePackSerializer::Serialize(saved, options));
    auto fileOf = [&] {
        return Ostrel::SaveUtility::RecordBytes::Encode(
            Engine::MessagePackSerializer::Serialize(expected, options));
    };

    auto slowDisk = std::make_unique<BlockedWorkers>();
    settleFileWork = false;
    scheduler->SaveTogether();
    for (int i = 0; i < 10 && store->HasPendingData("moneySaveDatas"); ++i)
        Frame();
    EXPECT_FALSE(store->HasPendingData("moneySaveDatas")) << "the group took its copy";
    bills.push_back(MoneySaveData{{9, 0, 9}, {0, 0, 0, 1}, 1}); // after the copy: not in this save
    EXPECT_FALSE(fs::exists(MainFile(key)));
    slowDisk.reset();
    settleFileWork = true;
    for (int i = 0; i < 100 && scheduler->IsGroupPending(); ++i)
        Frame();
    ASSERT_FALSE(scheduler->IsGroupPending());
    EXPECT_EQ(ReadBytes(MainFile(key)), fileOf()) << "the group's file";
    EXPECT_FALSE(store->IsDirty());

    store->SetData<int>("key_5", 500);
    expected.Storage.Set("key_5", Engine::MessagePackSerializer::Serialize(500, options));
    EXPECT_TRUE(Await(store->TrySaveAsync()));
    EXPECT_EQ(ReadBytes(MainFile(key)), fileOf()) << "the periodic save's file";
    Relaunch();
    EXPECT_EQ(store->GetData<MoneySaveDataList>("moneySaveDatas", {}), saved);
    EXPECT_EQ(store->GetData<int>("key_5", 0), 500);
}

// An owner that shares its value (CopyOnWrite) hands the save a share, not a copy: the save's worker makes
// the value from it. A change the owner makes while the save still holds it goes to a copy, so the save
// writes the value as it was, and the owner keeps its change.
TEST_F(SimpleSaveTest, ASharedPendingValueIsMadeOnTheWorkerFromTheOwnersShare) {
    LaunchAndLoad();
    Ostrel::SaveUtility::CopyOnWrite<std::vector<MoneySaveData>> bills;
    bills.Write() = {MoneySaveData{{1, 0, 2}, {0, 0.5f, 0, 0.8f}, 5},
                     MoneySaveData{{3, 0, -4}, {0, 0.1f, 0, 0.9f}, 7}};
    const MoneySaveDataList saved{bills.Read()};
    int shares = 0;
    store->SetDataLaterShared<MoneySaveDataList>(
        "moneySaveDatas", [&]() -> std::function<MoneySaveDataList()> {
            ++shares;
            return [list = bills.Share()] { return MoneySaveDataList{*list}; };
        });

    auto slowDisk = std::make_unique<BlockedWorkers>();
    settleFileWork = false;
    Engine::Task<bool> save = store->TrySaveAsync();
    EXPECT_EQ(shares, 1);
    const MoneySaveData* before = bills.Read().data();
    bills.Write()[0].Value = 50; // the save still holds its share
    EXPECT_NE(bills.Read().data(), before) << "changed in place while a save read it";
    slowDisk.reset();
    settleFileWork = true;
    EXPECT_TRUE(Await(std::move(save)));
    const MoneySaveData* after = bills.Read().data();
    bills.Write()[1].Value = 70; // the save has let its share go
    EXPECT_EQ(bills.Read().data(), after) << "copied with no save holding a share";

    Relaunch();
    EXPECT_EQ(store->GetData<MoneySaveDataList>("moneySaveDatas", {}), saved);
}

struct Unencodable {
    int value = 0;
};

// A value that cannot be encoded on the save's worker is reported there and then, and the key keeps the
// bytes it had, in the store and in the file.
TEST_F(SimpleSaveTest, APendingValueThatCannotBeEncodedKeepsTheKeysBytesAndIsLogged) {
    LaunchAndLoad();
    store->SetData<int>("tips", 3);
    store->SetDataLater<Unencodable>("tips", [] { return Unencodable{4}; });

    EXPECT_TRUE(Await(store->TrySaveAsync()));

    EXPECT_EQ(CountLines("[SimpleSave] Serialization failed for key: tips"), 1);
    EXPECT_EQ(store->GetData<int>("tips", 0), 3);
    EXPECT_EQ(CountLines("[SimpleSave] Serialization failed for key: tips"), 1) << "logged once";
    Relaunch();
    EXPECT_EQ(store->GetData<int>("tips", 0), 3);
}

TEST_F(SimpleSaveTest, WithoutFilesTheStoreStartsEmptyAndLoaded) {
    LaunchAndLoad();
    EXPECT_FALSE(store->IsDirty());
    EXPECT_FALSE(store->HasKey("hapticStatus"));
    RunSeconds(2);
    EXPECT_FALSE(fs::exists(MainFile(key)));
}

TEST_F(SimpleSaveTest, MissingMainFileIsRestoredFromTheBackup) {
    WriteHex(BackupFile(key), kHapticFile);
    LaunchAndLoad();

    EXPECT_EQ(store->GetData<int>("hapticStatus", 0), 1);
    EXPECT_EQ(ReadHex(MainFile(key)), kHapticFile);
}

TEST_F(SimpleSaveTest, CorruptMainFileFallsBackToTheBackup) {
    WriteHex(MainFile(key), "C4 12 91 81 AC 68 61");
    WriteHex(BackupFile(key), kHapticFile);
    LaunchAndLoad();

    EXPECT_EQ(store->GetData<int>("hapticStatus", 0), 1);
}

TEST_F(SimpleSaveTest, FileWhoseStoreDoesNotDecodeFallsBackToTheBackupAndKeepsIt) {
    // The outer binary value is whole; what it holds is no store.
    WriteHex(MainFile(key), "C4 02 A1 41");
    WriteHex(BackupFile(key), kHapticFile);
    LaunchAndLoad();

    EXPECT_EQ(store->GetData<int>("hapticStatus", 0), 1);
    EXPECT_EQ(CountLines("Async load failed"), 0);
    store->SetData<int>("soundStatus", 0);
    RunSeconds(1.5);
    EXPECT_EQ(ReadHex(BackupFile(key)), kHapticFile);
    Relaunch();
    EXPECT_EQ(store->GetData<int>("hapticStatus", 0), 1);
    EXPECT_EQ(store->GetData<int>("soundStatus", 1), 0);
}

struct UnreadableCase {
    const char* name;
    const char* main;
    const char* backup;
};

TEST_F(SimpleSaveTest, UnreadableFilesLogTheFailureAndStartEmpty) {
    const UnreadableCase cases[] = {
        {"truncated", "C4 12 91 81 AC 68 61", "C4 12 91"},
        {"random bytes", "C1 5A 07 E3 9A 00", "D9"},
        {"binary value holding no store", "C4 02 A1 41", "C4 02 A1 41"},
        {"store of the wrong kind", "A4 64 61 74 61", nullptr},
    };
    for (const UnreadableCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        fs::remove_all(Folder());
        WriteHex(MainFile(key), c.main);
        if (c.backup) WriteHex(BackupFile(key), c.backup);

        LaunchAndLoad();

        EXPECT_EQ(CountLines("[SimpleSave] Async load failed: "), 1);
        EXPECT_FALSE(store->HasKey("hapticStatus"));
        EXPECT_FALSE(store->IsDirty());
        EXPECT_TRUE(Engine::Log::UnobservedFailures().empty());
    }
}

TEST_F(SimpleSaveTest, SavingACleanStoreDoesNothing) {
    LaunchAndLoad();
    EXPECT_FALSE(store->TrySaveSync());
    EXPECT_FALSE(Await(store->TrySaveAsync()));
    EXPECT_TRUE(LogContains("Save skipped: No changes"));
}

TEST_F(SimpleSaveTest, ForcedSaveOfUnchangedBytesWritesNothing) {
    LaunchAndLoad();
    store->SetData<int>("hapticStatus", 1);
    ASSERT_TRUE(store->TrySaveSync());
    WriteHex(MainFile(key), "C4 00");

    EXPECT_TRUE(store->TrySaveSync(true));
    EXPECT_EQ(ReadHex(MainFile(key)), "C4 00");
}

// A value set while an asynchronous save of the store is in flight is not in the bytes being written: the
// store stays dirty, and the next save writes it.
TEST_F(SimpleSaveTest, ChangeDuringAnAsyncSaveKeepsTheStoreDirty) {
    LaunchAndLoad();
    store->SetData<int>("soft_currency", 10);
    Engine::Task<bool> save = store->TrySaveAsync();
    store->SetData<int>("soft_currency", 20);

    EXPECT_TRUE(Await(std::move(save)));
    EXPECT_TRUE(store->IsDirty());
    EXPECT_TRUE(store->TrySaveSync());
    EXPECT_FALSE(store->IsDirty());

    Relaunch();
    EXPECT_EQ(store->GetData<int>("soft_currency", 0), 20);
}

// The store is asked to load twice at start (its own load and the scheduler's); a value set after the first
// load has ended survives any later load request.
TEST_F(SimpleSaveTest, ValueSetAfterTheLoadSurvivesALaterLoad) {
    WriteHex(MainFile(key), kHapticFile);
    LaunchAndLoad();
    store->SetData<int>("hapticStatus", 0);

    Await(store->LoadAsync());
    Frames(3);

    EXPECT_EQ(store->GetData<int>("hapticStatus", 1), 0);
    EXPECT_TRUE(store->IsDirty());
}

// A launch whose file read is slow: whatever reads the store before the read has ended still gets the
// stored value, and nothing saves a default over it.
TEST_F(SimpleSaveTest, ReadsBeforeASlowLoadGetTheStoredValues) {
    LaunchAndLoad();
    store->SetData<int>("soft_currency", 500);
    store->SetData<int>("Analytics_TrackInstallation", 1);
    ASSERT_TRUE(store->TrySaveSync());
    Restart();

    auto slowDisk = std::make_unique<BlockedWorkers>();
    settleFileWork = false;
    Launch();
    Frames(3);
    ASSERT_FALSE(store->IsDataLoaded());

    EXPECT_EQ(store->GetData<int>("Analytics_TrackInstallation", 0), 1);
    EXPECT_TRUE(store->IsDataLoaded());
    store->SetData<int>("soft_currency", store->GetData<int>("soft_currency", 0) + 100);

    slowDisk.reset();
    settleFileWork = true;
    RunSeconds(2);

    EXPECT_EQ(store->GetData<int>("soft_currency", 0), 600);
    Relaunch();
    EXPECT_EQ(store->GetData<int>("soft_currency", 0), 600);
    EXPECT_EQ(store->GetData<int>("Analytics_TrackInstallation", 0), 1);
}

TEST_F(SimpleSaveTest, NothingIsSavedBeforeTheStoreHasLoaded) {
    WriteHex(MainFile(key), kHapticFile);
    auto slowDisk = std::make_unique<BlockedWorkers>();
    settleFileWork = false;
    Launch();
    store->MarkDirty();

    EXPECT_FALSE(store->TrySaveSync());
    RunSeconds(2);
    EXPECT_EQ(ReadHex(MainFile(key)), kHapticFile);
    EXPECT_FALSE(fs::exists(BackupFile(key)));
}

TEST_F(SimpleSaveTest, ALaterStoreRemovesItsObject) {
    LaunchAndLoad();
    Engine::Ref<Engine::GameObject> second(Engine::GameObject::Create("SimpleSave (2)"));
    second->AddComponent<SimpleSave>();
    Frame();

    EXPECT_TRUE(second.IsNull());
    EXPECT_EQ(SimpleSave::Instance(), store);
    EXPECT_EQ(scheduler->RegisteredItems().size(), 1u);
}

TEST_F(SimpleSaveTest, TheStoreRegistersOnceTheSchedulerExists) {
    Engine::Scene* splash = Scene("Splash");
    store = Create<SimpleSave>("SimpleSave", {}, splash);
    Frames(3);
    EXPECT_EQ(SaveManager::Instance(), nullptr);

    scheduler = Create<SaveManager>("SaveManager", {}, splash);
    Frames(2);
    ASSERT_EQ(scheduler->RegisteredItems().size(), 1u);
    EXPECT_EQ(scheduler->RegisteredItems()[0]->GetSaveKey(), key);

    Engine::Object::Destroy(store->gameObject());
    Frame();
    EXPECT_TRUE(scheduler->RegisteredItems().empty());
}

} // namespace
} // namespace PersistenceTests
