// The saveable component base: its stable key, one load at start, defaults, the dirty flag across saves in
// flight, retries, and the last save when the component is destroyed.
#include "persistence/PersistenceFixture.h"

#include "SaveUtility/SaveManager.h"
#include "SaveUtility/StableKey.h"

#include <stdexcept>

namespace PersistenceTests {
namespace {

using Ostrel::SaveUtility::SaveManager;
using Ostrel::SaveUtility::StableKey;

class SaveableComponentTest : public PersistenceFixture {
protected:
    // Stays null unless a test calls StartScheduler, as several tests here run without one.
    SaveManager* scheduler = nullptr;
    void StartScheduler() { scheduler = Create<SaveManager>("SaveManager", {}, Scene("Splash")); }
    // The default name and position give the key text "PCSetup-Cafe01-(1.00, 0.00, -3.50)-PC (2)".
    // Tests that place a file beforehand hash that same text, so the two must change together.
    PCSetup* CreateLoaded(const std::string& name = "PC (2)", Engine::Vector3 position = {1, 0, -3.5f}) {
        PCSetup* pc = Create<PCSetup>(name, position);
        // Two loads may be under way, one from the registration and one from the component, so
        // both signs are awaited. The limit of 100 frames keeps a stuck load from hanging the
        // test.
        for (int i = 0; i < 100 && !(pc->IsDataLoaded() && pc->ownLoadFinished); ++i)
            Frame();
        // ASSERT_TRUE returns without a value and does not compile in a function that returns a
        // pointer, so the test goes on after a failure here.
        EXPECT_TRUE(pc->IsDataLoaded());
        return pc;
    }
    std::string FileOf(const PCSetup* pc) const { return ReadHex(MainFile(pc->GetSaveKey())); }
};

TEST_F(SaveableComponentTest, KeyIsTheMd5OfClassSceneRoundedPositionAndName) {
    PCSetup* pc = Create<PCSetup>("PC (2)", {1, 0, -3.5f});

    EXPECT_EQ(StableKey::Text(*pc), "PCSetup-Cafe01-(1.00, 0.00, -3.50)-PC (2)");
    // A fixed value, because the key names the file: if the text or the hash changed, existing
    // records would no longer be found.
    EXPECT_EQ(pc->GetSaveKey(), "32da5eb2e83a697ab1e89c783a53c066");
    EXPECT_EQ(pc->saveKey, pc->GetSaveKey());
}

TEST_F(SaveableComponentTest, KeyTextCases) {
    struct Case {
        const char* scene;
        Engine::Vector3 position;
        const char* expected;
    };
    // An empty scene becomes "unnamed" and a slash becomes an underscore. Coordinates are rounded
    // to two decimals, so -7.999 gives -8.00, and -0.001 gives 0.00 without a minus sign;
    // otherwise positions that round to zero could yield two different keys.
    const Case cases[] = {
        {"Cafe01", {1, 0, -3.5f}, "PCSetup-Cafe01-(1.00, 0.00, -3.50)-PC"},
        {"", {0, 0, 0}, "PCSetup-unnamed-(0.00, 0.00, 0.00)-PC"},
        {"Cafe/01", {12.345f, -7.999f, 1000.5f}, "PCSetup-Cafe_01-(12.35, -8.00, 1000.50)-PC"},
        {"Cafe01", {-0.001f, -0.004f, 0.004f}, "PCSetup-Cafe01-(0.00, 0.00, 0.00)-PC"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StableKey::Text("PCSetup", c.scene, c.position, "PC"), c.expected);
    // The explicit length of 3 keeps the zero byte inside the text; a plain literal would end at
    // "a".
    EXPECT_EQ(StableKey::SanitizeFileName(std::string_view("a\0b", 3)), "a_b");
    EXPECT_EQ(StableKey::WithoutNamespace("Ostrel::Workstation::PCSetup"), "PCSetup");
}

// Registration and the component's own load both ask for the record; it is read and applied once.
TEST_F(SaveableComponentTest, FirstStartCreatesTheDefaultRecordOnceAndSavesIt) {
    StartScheduler();
    PCSetup* pc = CreateLoaded();
    // Extra frames give a second load the chance to show up in the counters.
    Frames(3);

    EXPECT_EQ(pc->defaultsCreated, 1);
    EXPECT_EQ(pc->loaded, 1);
    EXPECT_EQ(pc->applied, 0);
    // A default record exists in memory only, so the component has to stay dirty until the next
    // pass writes it.
    EXPECT_TRUE(pc->IsDirty());

    RunSeconds(1.2);
    EXPECT_EQ(FileOf(pc), "92 00 CA 3F 80 00 00");
    EXPECT_FALSE(pc->IsDirty());
}

TEST_F(SaveableComponentTest, SavedRecordIsAppliedOnceAndLeavesTheComponentClean) {
    StartScheduler();
    // The file must be there before the component starts, so the key is worked out from its text
    // instead of being asked from the component.
    const std::string key = StableKey::GenerateMD5("PCSetup-Cafe01-(1.00, 0.00, -3.50)-PC (2)");
    WriteHex(MainFile(key), "92 01 CA 3F 40 00 00");

    PCSetup* pc = CreateLoaded();
    Frames(3);

    EXPECT_EQ(pc->level, 1);
    EXPECT_EQ(pc->cleanliness, 0.75f);
    EXPECT_EQ(pc->applied, 1);
    EXPECT_EQ(pc->loaded, 1);
    EXPECT_EQ(pc->defaultsCreated, 0);
    // Applying a record does not count as a change; otherwise each start would rewrite the file.
    EXPECT_FALSE(pc->IsDirty());
}

TEST_F(SaveableComponentTest, ChangeAfterTheLoadSurvivesALaterLoad) {
    StartScheduler();
    PCSetup* pc = CreateLoaded();
    pc->Upgrade(5);

    Await(pc->LoadAsync());

    EXPECT_EQ(pc->level, 5);
    // The component's fields and its record are separate. Upgrade changes the field to 5 while the
    // record keeps 0 until a save, so applying the record again here would undo the upgrade.
    EXPECT_EQ(pc->Record()->Level, 0);
    EXPECT_TRUE(pc->IsDirty());
    EXPECT_EQ(pc->defaultsCreated, 1);
}

TEST_F(SaveableComponentTest, WithoutASchedulerTheComponentLoadsItselfOnce) {
    PCSetup* pc = CreateLoaded();
    EXPECT_EQ(pc->loaded, 1);
    EXPECT_TRUE(pc->ownLoadFinished);
}

TEST_F(SaveableComponentTest, CleanSyncSaveCallsNoHookAndForcedSaveWrites) {
    PCSetup* pc = CreateLoaded();
    // Writes the default record first, so that the component is clean for the next call.
    ASSERT_TRUE(pc->TrySaveSync());
    const int serialized = pc->serialized;

    // False here means that nothing was written, not that a write failed.
    EXPECT_FALSE(pc->TrySaveSync(false));
    EXPECT_EQ(pc->serialized, serialized);

    // Level 9 is put on disk behind the component's back, so the forced save can be recognised by
    // the return to level 0.
    WriteHex(MainFile(pc->GetSaveKey()), "92 09 CA 3F 80 00 00");
    EXPECT_TRUE(pc->TrySaveSync(true));
    EXPECT_EQ(FileOf(pc), "92 00 CA 3F 80 00 00");
}

TEST_F(SaveableComponentTest, ThreeFailedAsyncAttemptsTakeAtLeast300MsOfGameTime) {
    PCSetup* pc = CreateLoaded();
    fs::remove_all(Folder());
    WriteHex(Folder(), "00"); // the folder is gone: every write fails
    pc->Upgrade(2);

    const double start = Engine::Time::GameTimeAsDouble();
    EXPECT_FALSE(Await(pc->TrySaveAsync()));

    EXPECT_GE(Engine::Time::GameTimeAsDouble() - start, 0.3 - 1e-6);
    EXPECT_EQ(CountLines("Error writing file: "), 1);
    // One first error and two repeats make three attempts.
    EXPECT_EQ(CountLines("Error writing file again: "), 2);
    EXPECT_TRUE(pc->IsDirty());
}

// A change marked after a save in flight took its record keeps the component dirty, and the next save
// writes it.
TEST_F(SaveableComponentTest, ChangeDuringAnAsyncSaveKeepsTheComponentDirty) {
    PCSetup* pc = CreateLoaded();
    pc->Upgrade(1);
    // The record is taken during this call, before the task is awaited, so the file gets level 1
    // although level 2 is set on the next line.
    Engine::Task<bool> save = pc->TrySaveAsync();
    pc->Upgrade(2);

    EXPECT_TRUE(Await(std::move(save)));
    EXPECT_EQ(FileOf(pc), "92 01 CA 3F 80 00 00");
    // The save succeeded for the state it took, but it must not clear a flag set after that, or
    // level 2 would be lost.
    EXPECT_TRUE(pc->IsDirty());

    EXPECT_TRUE(pc->TrySaveSync());
    EXPECT_EQ(FileOf(pc), "92 02 CA 3F 80 00 00");
    EXPECT_FALSE(pc->IsDirty());
}

TEST_F(SaveableComponentTest, DestroyedComponentSavesItsLastStateAndStaysKnownToTheScheduler) {
    StartScheduler();
    PCSetup* pc = CreateLoaded();
    RunSeconds(1.2);
    // Item and key are fetched now because pc must not be used once its object is destroyed. The
    // item outlives the component and still answers for it.
    std::shared_ptr<Ostrel::SaveUtility::ISaveable> item = pc->SaveableItem();
    const std::string key = pc->GetSaveKey();
    pc->Upgrade(3);

    Engine::Object::Destroy(pc->gameObject());
    Frames(3);

    EXPECT_EQ(ReadHex(MainFile(key)), "92 03 CA 3F 80 00 00");
    EXPECT_TRUE(scheduler->IsRegistered(item));
    EXPECT_FALSE(item->IsDirty());
    EXPECT_EQ(item->GetSaveKey(), key);
    EXPECT_FALSE(item->TrySaveSync());
    RunSeconds(2); // later passes find it clean
    EXPECT_EQ(ReadHex(MainFile(key)), "92 03 CA 3F 80 00 00");
}

TEST_F(SaveableComponentTest, ComponentsWithTheSameKeyShareOneFileAndOneRegistration) {
    StartScheduler();
    PCSetup* first = CreateLoaded();
    PCSetup* second = CreateLoaded();

    EXPECT_EQ(first->GetSaveKey(), second->GetSaveKey());
    // The scheduler takes one item per key, so the second component is refused, as the two checks
    // below show.
    EXPECT_EQ(scheduler->RegisteredItems().size(), 1u);
    EXPECT_TRUE(scheduler->IsRegistered(first->SaveableItem()));
    EXPECT_FALSE(scheduler->IsRegistered(second->SaveableItem()));
}

TEST_F(SaveableComponentTest, UnusableFilesGiveTheDefaultRecord) {
    const std::string key = StableKey::GenerateMD5("PCSetup-Cafe01-(1.00, 0.00, -3.50)-PC (2)");
    struct Case {
        const char* name;
        const char* main;
        const char* backup;
    };
    const Case cases[] = {
        {"nil record", "C0", nullptr},
        {"truncated, no backup", "92 01 CA 3F", nullptr},
        {"random bytes", "C1 88 13", "C1"},
        {"wrong kind", "A2 50 43", "92 A1 31 C0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a fresh start and an empty folder, a component or a backup from the previous
        // case could decide the result of this one.
        Restart();
        fs::remove_all(Folder());
        WriteHex(MainFile(key), c.main);
        if (c.backup) WriteHex(BackupFile(key), c.backup);

        PCSetup* pc = CreateLoaded();

        EXPECT_EQ(pc->defaultsCreated, 1);
        // An unreadable file counts as no record rather than as a failed load, so the failure hook
        // stays silent and the next save replaces the file.
        EXPECT_EQ(pc->loadFailed, 0);
        EXPECT_TRUE(pc->IsDirty());
        EXPECT_TRUE(pc->TrySaveSync());
        EXPECT_EQ(FileOf(pc), "92 00 CA 3F 80 00 00");
    }
}

// A hook that throws while the record is applied: the load ends normally, the failure hook runs.
class BrokenStation : public PCSetup {
public:
    // Switched on in the constructor, so that lines from the component's start, such as the
    // generated key, are logged too.
    BrokenStation() { EnableLogging(); }

protected:
    void DeserializeData() override { throw std::runtime_error("bad level"); }
};

TEST_F(SaveableComponentTest, LoadThatThrowsEndsInTheFailureHook) {
    const std::string key = StableKey::GenerateMD5("BrokenStation-Cafe01-(0.00, 0.00, 0.00)-PC");
    WriteHex(MainFile(key), "92 01 CA 3F 40 00 00");

    // CreateLoaded is no use here, since it expects the data to be loaded and this load never gets
    // that far.
    BrokenStation* pc = Create<BrokenStation>("PC");
    Frames(5);

    EXPECT_EQ(pc->loadFailed, 1);
    EXPECT_FALSE(pc->IsDataLoaded());
    EXPECT_TRUE(pc->ownLoadFinished);
    EXPECT_TRUE(LogContains("Load failed: bad level"));
    // The exception is dealt with inside the load; it must not escape through a task nobody
    // awaits.
    EXPECT_TRUE(Engine::Log::UnobservedFailures().empty());
}

TEST_F(SaveableComponentTest, LinesOfTheBaseAppearOnlyWhenItsLoggingIsOn) {
    PCSetup* quiet = CreateLoaded();
    quiet->Upgrade(1);
    EXPECT_FALSE(LogContains("Marked dirty: "));

    BrokenStation* loud = Create<BrokenStation>("Loud");
    EXPECT_TRUE(LogContains("Generated save key: " + loud->GetSaveKey()));
}

} // namespace
} // namespace PersistenceTests
