// The save scheduler: registration, the periodic pass and its batches and retries, and the quit-time save.
#include "persistence/PersistenceFixture.h"

#include "SaveUtility/SaveManager.h"
#include "engine/core/Failures.h"
#include "engine/core/Time.h"

#include <stdexcept>

namespace PersistenceTests {
namespace {

using Ostrel::SaveUtility::ISaveable;
using Ostrel::SaveUtility::SaveManager;

// An item that records when and how it is asked to save. `asyncResults` are the answers of successive
// asynchronous saves ("true", "false" or "throw"); after them every save succeeds.
class FakeItem : public ISaveable {
public:
    explicit FakeItem(std::string itemKey) : key(std::move(itemKey)) {}

    std::string key;
    // Items start dirty and loaded, so a freshly registered one is due in the first pass unless a
    // test says otherwise.
    bool dirty = true;
    bool loaded = true;
    std::vector<std::string> asyncResults;
    // One answer for all synchronous saves of this item, unlike the list above. Only "true" clears
    // the dirty flag; "false" reports a failure and "throw" raises one.
    std::string syncResult = "true";
    std::vector<std::int64_t> saveFrames;
    std::vector<double> saveGameTimes, saveRealTimes;
    int syncSaves = 0, loads = 0;
    // Not owned. Several items may point to the same list, which then shows the order of saves
    // across items.
    std::vector<std::string>* journal = nullptr;

    std::string GetSaveKey() const override { return key; }
    bool IsDataLoaded() const override { return loaded; }
    bool IsDirty() const override { return dirty; }
    void MarkDirty() override { dirty = true; }
    Engine::Task<void> LoadAsync() override {
        ++loads;
        return Engine::CompletedTask();
    }
    bool TrySaveSync(bool forceSave) override {
        // The scheduler has to leave the decision to the dirty flag, so a forced save from it
        // counts as a test failure.
        EXPECT_FALSE(forceSave);
        ++syncSaves;
        // Noted before the outcome is decided, so an item that fails or throws still appears in
        // the journal.
        if (journal) journal->push_back(key);
        if (syncResult == "throw") throw std::runtime_error("disk on fire");
        if (syncResult == "true") dirty = false;
        return syncResult == "true";
    }
    Engine::Task<bool> TrySaveAsync(bool forceSave) override {
        EXPECT_FALSE(forceSave);
        // The three records are taken before the answer is chosen. Their size therefore counts
        // attempts, including those that fail or throw.
        saveFrames.push_back(Engine::Time::FrameCount());
        saveGameTimes.push_back(Engine::Time::GameTimeAsDouble());
        saveRealTimes.push_back(Engine::Time::RealtimeSinceStartup());
        // Index of this attempt. With asyncResults {"throw"}, the first attempt has n = 0 and
        // throws; the second has n = 1, which is past the end, and succeeds.
        const size_t n = saveFrames.size() - 1;
        const std::string answer = n < asyncResults.size() ? asyncResults[n] : "true";
        // This is a plain function, not a coroutine, so the exception leaves the call itself and
        // no task is returned. The scheduler has to guard the call as well as the wait.
        if (answer == "throw") throw std::runtime_error("disk on fire");
        if (answer == "true") dirty = false;
        return Engine::FromResult(answer == "true");
    }
};

class SaveManagerTest : public PersistenceFixture {
protected:
    SaveManager* scheduler = nullptr;
    std::vector<std::string> journal; // keys in the order of their synchronous saves
    void SetUp() override {
        PersistenceFixture::SetUp();
        scheduler = Create<SaveManager>("SaveManager", {}, Scene("Splash"));
    }
    // Returns the item even if the scheduler refuses it, so a test can check that a refused item
    // was not loaded.
    std::shared_ptr<FakeItem> Register(const std::string& key) {
        auto item = std::make_shared<FakeItem>(key);
        scheduler->RegisterSaveable(item);
        return item;
    }
    // Tests the condition before each frame and gives up after maxSeconds on the fixture's clock.
    // It does not report a timeout, so callers check the result themselves, usually by asserting a
    // count before they index into it.
    void RunUntil(const std::function<bool()>& done, double maxSeconds = 10) {
        const double end = clock.now + maxSeconds;
        while (!done() && clock.now < end)
            Frame();
    }
};

// Saves can only start on a frame, so a measured time may be off by up to one frame. The
// tolerances below are built from this.
constexpr double kFrame = 1.0 / 60.0;

TEST_F(SaveManagerTest, DirtyItemIsSavedWhenTheIntervalHasPassed) {
    auto item = Register("a");
    RunUntil([&] { return !item->saveFrames.empty(); });

    ASSERT_EQ(item->saveGameTimes.size(), 1u);
    EXPECT_NEAR(item->saveGameTimes[0], 1.0, kFrame + 1e-6);
    EXPECT_FALSE(item->dirty);

    // Long enough for further passes at the one second interval, so a second save would show up
    // here.
    RunSeconds(3);
    EXPECT_EQ(item->saveFrames.size(), 1u); // clean from then on: never asked again
}

TEST_F(SaveManagerTest, TwelveDirtyItemsAreSavedInBatchesOfFiveOneFrameApart) {
    std::vector<std::shared_ptr<FakeItem>> items;
    for (int i = 0; i < 12; ++i)
        items.push_back(Register("item" + std::to_string(i)));
    auto clean = Register("clean");
    clean->dirty = false;

    // The last item is in the last batch, so once it has been asked, the earlier batches have been
    // too.
    RunUntil([&] { return !items.back()->saveFrames.empty(); });

    const std::int64_t first = items[0]->saveFrames.at(0);
    for (int i = 0; i < 12; ++i) {
        ASSERT_EQ(items[i]->saveFrames.size(), 1u) << i;
        // Integer division gives the batch: items 0 to 4 fall in the first frame, 5 to 9 one frame
        // later, 10 and 11 two frames later.
        EXPECT_EQ(items[i]->saveFrames[0], first + i / 5) << i;
    }
    EXPECT_TRUE(clean->saveFrames.empty());
}

TEST_F(SaveManagerTest, ItemFailingThreeTimesIsWaitedOnThenTriedInTheNextPass) {
    auto item = Register("a");
    // Attempts one to three use up the first pass. The fourth fails at the start of the next pass,
    // and the fifth is past the end of the list and succeeds.
    item->asyncResults = {"false", "false", "false", "false"};

    RunUntil([&] { return item->saveRealTimes.size() >= 5; });

    ASSERT_EQ(item->saveRealTimes.size(), 5u);
    const auto& t = item->saveRealTimes;
    // The wait grows by 100 ms with each failure in a pass: 0.1 s after the first, 0.2 s after the
    // second.
    EXPECT_NEAR(t[1] - t[0], 0.1, kFrame + 1e-6);
    EXPECT_NEAR(t[2] - t[1], 0.2, kFrame + 1e-6);
    // After the third failure: 300 ms more, then the interval from the end of that pass.
    EXPECT_NEAR(t[3] - t[2], 0.3 + 1.0, 2 * kFrame + 1e-6);
    EXPECT_FALSE(item->dirty);
}

TEST_F(SaveManagerTest, AnAttemptThatThrowsIsLoggedAndRetriedAtOnce) {
    auto item = Register("a");
    item->asyncResults = {"throw"};

    RunUntil([&] { return item->saveFrames.size() >= 2; });

    ASSERT_EQ(item->saveFrames.size(), 2u);
    // Equal frame numbers mean no wait in between. An answer of "false" costs at least 100 ms
    // before the next attempt, but an exception does not.
    EXPECT_EQ(item->saveFrames[0], item->saveFrames[1]);
    EXPECT_TRUE(LogContains("[SaveManager] Save error: disk on fire"));
    EXPECT_FALSE(item->dirty);
}

TEST_F(SaveManagerTest, RegistrationTakesTheFirstItemOfEachKeyAndStartsItsLoad) {
    auto first = Register("a");
    auto sameKey = Register("a");
    auto noKey = Register("");

    EXPECT_EQ(first->loads, 1);
    EXPECT_EQ(sameKey->loads, 0);
    EXPECT_EQ(noKey->loads, 0);
    ASSERT_EQ(scheduler->RegisteredItems().size(), 1u);

    // Unregistering goes by the object, not by its key. The refused item shares the key "a", yet
    // asking to remove it must leave the first one in place.
    scheduler->UnregisterSaveable(sameKey);
    EXPECT_TRUE(scheduler->IsRegistered(first));
    scheduler->UnregisterSaveable(first);
    EXPECT_TRUE(scheduler->RegisteredItems().empty());
    // Once its holder is gone the key is free, and the new item is loaded like a first
    // registration.
    auto again = Register("a");
    EXPECT_EQ(again->loads, 1);
}

TEST_F(SaveManagerTest, ItemsThatHaveNotLoadedAreNotSaved) {
    auto item = Register("a");
    // The item stays dirty, so the missing load is the only thing that keeps it from being saved.
    // The run covers the periodic passes, and the quit covers the synchronous path.
    item->loaded = false;
    RunSeconds(2.5);
    Engine::Runtime::Get().Quit();

    EXPECT_TRUE(item->saveFrames.empty());
    EXPECT_EQ(item->syncSaves, 0);
}

TEST_F(SaveManagerTest, NoPassIsDueWhileTheGameIsFrozen) {
    auto item = Register("a");
    // The interval is counted in game time, which stands still at scale 0 while the frames go on.
    // The scale is put back before the checks, and no frame runs after that.
    Engine::Time::SetTimeScale(0);
    RunSeconds(3);
    Engine::Time::SetTimeScale(1);

    EXPECT_TRUE(item->saveFrames.empty());
}

// At quit every dirty item is saved synchronously, in queue order; one that fails or throws does not keep
// the others from being saved. The loop ends.
TEST_F(SaveManagerTest, QuitSavesEveryDirtyItemSynchronously) {
    auto ok = Register("ok");
    auto throws = Register("throws");
    auto fails = Register("fails");
    auto clean = Register("clean");
    for (auto* item : {ok.get(), throws.get(), fails.get(), clean.get()})
        item->journal = &journal;
    // The throwing item stands before the failing one in the queue, so the journal also shows that
    // the exception did not end the loop over the items.
    throws->syncResult = "throw";
    fails->syncResult = "false";
    clean->dirty = false;

    // Called directly instead of quitting the runtime, because frames have to run afterwards to
    // show that the periodic loop has ended.
    scheduler->OnApplicationQuit();

    // One entry per dirty item: a failed save is not retried at quit, and the clean item is not
    // asked at all.
    EXPECT_EQ(journal, (std::vector<std::string>{"ok", "throws", "fails"}));
    EXPECT_TRUE(LogContains("[SaveManager] Final save failed for fails"));
    EXPECT_TRUE(LogContains("[SaveManager] Final save failed for throws"));
    EXPECT_FALSE(LogContains("Final save failed for ok"));
    // The quit-time save works through the queue without emptying or reordering it.
    ASSERT_EQ(scheduler->RegisteredItems().size(), 4u);
    EXPECT_EQ(scheduler->RegisteredItems()[0]->GetSaveKey(), "ok");

    // A dirty item would be picked up within these three seconds if the loop were still running.
    // saveFrames records asynchronous saves alone, so the earlier synchronous one does not disturb
    // the check.
    ok->dirty = true;
    RunSeconds(3);
    EXPECT_TRUE(ok->saveFrames.empty());
}

TEST_F(SaveManagerTest, ALaterSchedulerRemovesItsObject) {
    Engine::Ref<Engine::GameObject> second(Engine::GameObject::Create("SaveManager (2)"));
    second->AddComponent<SaveManager>();
    // The check comes after a frame, which gives the removal of the second object time to take
    // effect. The first scheduler stays the instance.
    Frame();

    EXPECT_TRUE(second.IsNull());
    EXPECT_EQ(SaveManager::Instance(), scheduler);
}

// The quit-time save while a periodic save of the same component is still waiting for the disk: it does not
// wait for it, writes the latest state, and the older save never lands over it.
TEST_F(SaveManagerTest, QuitTimeSaveDoesNotWaitForASaveInFlightAndWritesTheLatestState) {
    PCSetup* pc = Create<PCSetup>("PC", {2, 0, 1});
    RunSeconds(1.2);
    const std::string key = pc->GetSaveKey();
    ASSERT_EQ(ReadHex(MainFile(key)), "92 00 CA 3F 80 00 00");

    pc->Upgrade(1);
    // Held by pointer so that the test can choose the moment when the workers are released.
    auto slowDisk = std::make_unique<BlockedWorkers>();
    settleFileWork = false;
    RunSeconds(1.1); // the pass has started the save of level 1; its write waits for the disk
    // Made after the pass took its record, so level 2 exists only in the component while the
    // waiting write still carries level 1.
    pc->Upgrade(2);

    Engine::Runtime::Get().Quit();

    // Read while the workers are still blocked, so this content can only come from a write that
    // did not need them.
    EXPECT_EQ(ReadHex(MainFile(key)), "92 02 CA 3F 80 00 00");
    slowDisk.reset();
    settleFileWork = true;
    // First the workers finish the old save, then the main thread runs what they posted back.
    // Reading the file before both steps could miss a late write of level 1.
    Engine::WorkerPool::WaitIdle();
    Engine::MainThread::Drain();
    EXPECT_EQ(ReadHex(MainFile(key)), "92 02 CA 3F 80 00 00");
    EXPECT_FALSE(LogContains("Final save failed"));
}

// ---- saving together ------------------------------------------------------------------------------------

class SaveTogetherTest : public PersistenceFixture {
protected:
    void SetUp() override {
        PersistenceFixture::SetUp();
        scheduler = Create<SaveManager>("SaveManager", {}, Scene("Splash"));
        first = Create<PCSetup>("PC", {1, 0, 0});
        // The position is part of the save key, so two components with the same name get separate
        // files.
        second = Create<PCSetup>("PC", {2, 0, 0});
        RunSeconds(1.2); // both default records are on disk
        ASSERT_EQ(File(first), kLevel0);
        ASSERT_EQ(File(second), kLevel0);
    }
    std::string File(PCSetup* pc) const { return ReadHex(MainFile(pc->GetSaveKey())); }
    fs::path JournalPath() const { return Folder() / "group-save.journal"; }

    // The records differ in the second byte, which follows the level given to Upgrade.
    static constexpr const char* kLevel0 = "92 00 CA 3F 80 00 00";
    static constexpr const char* kLevel1 = "92 01 CA 3F 80 00 00";
    static constexpr const char* kLevel2 = "92 02 CA 3F 80 00 00";
    SaveManager* scheduler = nullptr;
    PCSetup* first = nullptr;
    PCSetup* second = nullptr;
};

TEST_F(SaveTogetherTest, EveryDirtyItemIsWrittenAsOneGroupAtTheEndOfTheFrame) {
    first->Upgrade(1);
    scheduler->SaveTogether();
    second->Upgrade(2); // later in the same frame: still part of the group
    EXPECT_TRUE(scheduler->IsGroupPending());
    EXPECT_TRUE(SaveLoad::SavesHeld());

    // The request alone writes nothing; the group goes out at the end of the first of these
    // frames.
    Frames(3);

    EXPECT_EQ(File(first), kLevel1);
    EXPECT_EQ(File(second), kLevel2);
    EXPECT_FALSE(fs::exists(JournalPath()));
    EXPECT_FALSE(first->IsDirty());
    EXPECT_FALSE(second->IsDirty());
    EXPECT_FALSE(scheduler->IsGroupPending());
    EXPECT_FALSE(SaveLoad::SavesHeld());
    // A single line shows that both files went out in one group and that it was not written again
    // in the later frames.
    EXPECT_EQ(CountLines("Group of 2 files saved together."), 1);
}

TEST_F(SaveTogetherTest, WhileTheGroupCannotBeWrittenNoItemReachesTheDiskOnItsOwn) {
    // A non-empty directory in the journal's place can be neither opened for writing nor replaced
    // by a rename, so each attempt at the group fails until it is removed.
    fs::create_directories(JournalPath() / "in the way"); // the journal cannot be written
    first->Upgrade(1);
    second->Upgrade(2);
    scheduler->SaveTogether();

    RunSeconds(3.5); // periodic passes and retries of the group

    EXPECT_EQ(File(first), kLevel0);
    EXPECT_EQ(File(second), kLevel0);
    EXPECT_TRUE(first->IsDirty());
    EXPECT_TRUE(second->IsDirty());
    EXPECT_TRUE(scheduler->IsGroupPending());
    // The first failure has its own wording and repeats say "again", so the count of one here also
    // shows that the later attempts were seen as repeats.
    EXPECT_EQ(CountLines("Error writing file: "), 1);
    EXPECT_GE(CountLines("Error writing file again: "), 1);

    fs::remove_all(JournalPath());
    // SaveTogether is not called again: the pending group is retried by itself once the obstacle
    // is gone.
    RunSeconds(1.5);

    EXPECT_EQ(File(first), kLevel1);
    EXPECT_EQ(File(second), kLevel2);
    EXPECT_FALSE(scheduler->IsGroupPending());
    // Single saves go on as before.
    first->Upgrade(3);
    RunSeconds(1.5);
    EXPECT_EQ(File(first), "92 03 CA 3F 80 00 00");
}

TEST_F(SaveTogetherTest, TheQuitTimeSaveIsOneGroupAndItsFailureIsReported) {
    first->Upgrade(1);
    scheduler->OnApplicationQuit();
    EXPECT_EQ(File(first), kLevel1);
    EXPECT_FALSE(Engine::Failures::Has(Engine::FailureKind::Save));

    second->Upgrade(2);
    fs::create_directories(JournalPath() / "in the way");
    scheduler->OnApplicationQuit();
    // When the group fails at quit, the item is not written on its own instead, so the file keeps
    // its old state.
    EXPECT_EQ(File(second), kLevel0);
    // Only the second component is dirty in this call, so one line is expected, and none for the
    // first.
    EXPECT_EQ(CountLines("[SaveManager] Final save failed for " + second->GetSaveKey()), 1);
    EXPECT_TRUE(Engine::Failures::Has(Engine::FailureKind::Save));
}

} // namespace
} // namespace PersistenceTests
