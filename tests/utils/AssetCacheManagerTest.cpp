/*
 * Runs the asset cache against small JSON files written for each test. A request names an address
 * and a type; the cache answers at once from memory or loads over the coming frames, and a failure
 * shows up as an error line in the log, which FailureLines counts. SetUp must point the content
 * root at the files before a test asks for an asset.
 */
#include "support/EngineFixture.h"

#include "Utils/AssetCacheManager.h"
#include "Utils/Logger.h"

#include "engine/content/Content.h"
#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

#include <fstream>

using Ostrel::AssetCacheManager;

namespace {

class LevelObjects : public Engine::ScriptableObject {
public:
    int level = 0;
};
// Registered during static initialization, so the name in the "type" entries of the JSON below is
// known before any test loads a record.
const auto g_levelObjects =
    Engine::TypeRegistry::Record<LevelObjects>("CacheTestLevelObjects").Field("level", &LevelObjects::level);

class AssetCacheManagerTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The logger's configuration outlives a single test, so it is reset before and after; the
        // error lines counted here depend on it.
        Ostrel::Logging::Logger::ResetConfiguration();
        root = dataDir / "content";
        Write("records/PCLevel2", R"({"type": "CacheTestLevelObjects", "fields": {"level": 2}})");
        Write("prefabs/PCDesk", R"({"name": "PC Desk"})");
        // Valid JSON with a text where an int belongs, so the file is found but the load fails.
        Write("records/Broken", R"({"type": "CacheTestLevelObjects", "fields": {"level": "two"}})");
        Engine::Content::SetRoot(root);
        cache = Engine::GameObject::Create("Asset Cache")->AddComponent<AssetCacheManager>();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Engine::Content::SetRoot({});
        Ostrel::Logging::Logger::ResetConfiguration();
    }
    // Creates the folders first, as std::ofstream does not. The temporary stream closes at the end
    // of its statement, so the file is complete when the method returns.
    void Write(const std::string& address, const std::string& text) {
        auto path = root / (address + ".json");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    // Counts errors only, and matches part of the line, so any prefix the logger adds does not
    // matter.
    int FailureLines(const std::string& address) const {
        int n = 0;
        for (auto& l : logLines)
            if (l.type == Engine::LogType::Error &&
                l.text.find("Failed to load asset: " + address) != std::string::npos)
                ++n;
        return n;
    }

    std::filesystem::path root;
    AssetCacheManager* cache = nullptr;
};

TEST_F(AssetCacheManagerTest, AnAssetLoadsOnTheFrameLoopAndIsCached) {
    LevelObjects* loaded = nullptr;
    cache->LoadAsset<LevelObjects>("records/PCLevel2", [&](LevelObjects* a) { loaded = a; });
    EXPECT_EQ(loaded, nullptr) << "the first load is asynchronous";
    Frame();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->level, 2);
    EXPECT_TRUE(cache->IsCached("records/PCLevel2"));

    LevelObjects* again = nullptr;
    cache->LoadAsset<LevelObjects>("records/PCLevel2", [&](LevelObjects* a) { again = a; });
    EXPECT_EQ(again, loaded) << "a cached asset is handed over before LoadAsset returns";
}

// A missing file and an unreadable record behave alike: one error line, no callback and no cache
// entry.
TEST_F(AssetCacheManagerTest, AFailedLoadLogsOnceCallsNothingAndIsTriedAgainLater) {
    int calls = 0;
    for (const char* address : {"records/Missing", "records/Broken"}) {
        cache->LoadAsset<LevelObjects>(address, [&](LevelObjects*) { ++calls; });
        Frames(2);
        EXPECT_EQ(FailureLines(address), 1) << address;
        EXPECT_FALSE(cache->IsCached(address)) << address;
    }
    EXPECT_EQ(calls, 0);

    // The failure was not remembered, so the file written now is picked up. `calls` goes from 0 to
    // 7 only if the callback runs once with the new record.
    Write("records/Missing", R"({"type": "CacheTestLevelObjects", "fields": {"level": 7}})");
    cache->LoadAsset<LevelObjects>("records/Missing", [&](LevelObjects* a) { calls += a->level; });
    Frame();
    EXPECT_EQ(calls, 7);
}

// The address is cached as a prefab. Asking for it as LevelObjects does not hand over the wrong
// type but goes to a fresh load, which fails with one error line.
TEST_F(AssetCacheManagerTest, AnEntryOfAnotherTypeCountsAsAbsent) {
    // The empty callback is allowed: this load only fills the cache.
    cache->LoadAsset<Engine::Prefab>("prefabs/PCDesk", {});
    Frame();
    ASSERT_TRUE(cache->IsCached("prefabs/PCDesk"));

    bool called = false;
    cache->LoadAsset<LevelObjects>("prefabs/PCDesk", [&](LevelObjects*) { called = true; });
    EXPECT_FALSE(called);
    Frame();
    EXPECT_FALSE(called);
    EXPECT_EQ(FailureLines("prefabs/PCDesk"), 1);
}

// Awaits the cache's asynchronous form, as a caller's coroutine does.
Engine::Task<void> LoadLevel(AssetCacheManager* cache, std::string address, LevelObjects** out, bool* done) {
    *out = co_await cache->LoadAssetAsync<LevelObjects>(std::move(address));
    *done = true;
}

TEST_F(AssetCacheManagerTest, LoadAssetAsyncGivesTheAssetOrNothing) {
    LevelObjects* found = nullptr;
    // A non-null marker that is never dereferenced; it shows that the failed load really wrote
    // null.
    LevelObjects* missing = reinterpret_cast<LevelObjects*>(1);
    bool foundDone = false, missingDone = false;
    // Both tasks run on unattended and write to these locals, so the test must let them finish
    // before it returns.
    LoadLevel(cache, "records/PCLevel2", &found, &foundDone).Forget();
    LoadLevel(cache, "records/Nowhere", &missing, &missingDone).Forget();
    Frames(2);
    ASSERT_TRUE(foundDone && missingDone);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->level, 2);
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(FailureLines("records/Nowhere"), 1);
}

TEST_F(AssetCacheManagerTest, TheFirstManagerIsInstanceAndALaterOneRemovesItself) {
    EXPECT_EQ(AssetCacheManager::Instance(), cache);
    // Held as a Ref because the object destroys itself; a bare pointer could not be asked whether
    // it is gone.
    Engine::Ref<AssetCacheManager> second =
        Engine::GameObject::Create("Second Cache")->AddComponent<AssetCacheManager>();
    Frame();
    EXPECT_TRUE(second.IsNull()) << "the later manager removed itself";
    EXPECT_EQ(AssetCacheManager::Instance(), cache);
}

} // namespace
