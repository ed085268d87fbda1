// Crash safety: a saving run is killed (SIGKILL) at random moments, again and again, in one data folder.
// After each kill the next launch must load every file (main or backup) and hold the state of at most one
// save interval ago, and every main file on disk must be whole.
//
// The saving run is this test binary started again with GAMECAFE_SAVER_DIR set: it then runs the saver
// below instead of the tests (a launch of the start-up scene's scheduler and store, and a café scene of
// stations, all changing every frame). With GAMECAFE_GROUP_SAVER_DIR set instead, the run saves every change
// together, and each launch must find the store and every station at one value.
#include "persistence/PersistenceFixture.h"
#include "persistence/SaverProcess.h"

#include "SaveUtility/SaveData.h"
#include "SaveUtility/SaveManager.h"
#include "SaveUtility/SimpleSave.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace PersistenceTests {
namespace {

using Ostrel::RoomSystem::RoomData;
using Ostrel::SaveUtility::SaveManager;
using Ostrel::SaveUtility::SimpleSave;
using Clock = std::chrono::steady_clock;
using KillTests::Say;

constexpr const char* kSaverEnv = "GAMECAFE_SAVER_DIR";
// The same run, but every change is saved together (SaveManager::SaveTogether), so only groups reach the
// disk.
constexpr const char* kGroupSaverEnv = "GAMECAFE_GROUP_SAVER_DIR";
constexpr int kStations = 20;
constexpr int kSaveIntervalMs = 1000;

// A station whose whole record is one progress number.
class Station : public Ostrel::SaveUtility::SaveableComponent<RoomData> {
public:
    int progress = 0;
    void Set(int value) {
        progress = value;
        MarkDirty();
    }

protected:
    RoomData CreateDefaultData() override { return {}; }
    void OnDataLoaded() override {}
    void OnDataLoadFailed() override {}
    void DeserializeData() override { progress = data()->RoomLevel; }
    void SerializeData() override { data() = RoomData{progress, -1}; }
};

// The saving run: loads, reports what it loaded, then changes everything every frame until it is killed.
[[noreturn]] void RunSaver(const fs::path& folder, bool together) {
    Engine::Runtime::Get().Reset();
    const auto start = Clock::now();
    Engine::Time::SetRealClock(
        [start] { return std::chrono::duration<double>(Clock::now() - start).count(); });
    Engine::Application::SetPersistentDataPath(folder);
    Ostrel::SaveUtility::MessagePackInitializer::Initialize();
    SaveLoad::SetLoggingEnabled(true);
    Engine::Log::SetSink([](const Engine::LogLine& line) {
        if (line.type == Engine::LogType::Error) Say("error " + line.text);
    });

    Engine::Scene* splash = Engine::Runtime::Get().CreateScene("Splash", 0);
    Engine::GameObject::CreateInScene("SaveManager", splash)->AddComponent<SaveManager>()->saveInterval = 1;
    SimpleSave* store = Engine::GameObject::CreateInScene("SimpleSave", splash)->AddComponent<SimpleSave>();
    Engine::Scene* cafe = Engine::Runtime::Get().CreateScene("Cafe01", 2);
    std::vector<Station*> stations;
    for (int i = 0; i < kStations; ++i) {
        Engine::GameObject* object = Engine::GameObject::CreateInScene("Station " + std::to_string(i), cafe);
        object->transform()->SetPosition({static_cast<float>(i), 0, 0});
        stations.push_back(object->AddComponent<Station>());
    }
    auto allLoaded = [&] {
        return store->IsDataLoaded() &&
               std::all_of(stations.begin(), stations.end(), [](Station* s) { return s->IsDataLoaded(); });
    };
    while (!allLoaded()) {
        Engine::Runtime::Get().RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    int lowest = stations[0]->progress, highest = stations[0]->progress;
    for (Station* s : stations) {
        lowest = std::min(lowest, s->progress);
        highest = std::max(highest, s->progress);
    }
    const int stored = store->GetData<int>("progress", 0);
    Say("loaded " + std::to_string(stored) + " " + std::to_string(lowest) + " " + std::to_string(highest));

    const int base = std::max(stored, highest);
    // How long one pass over every item takes on this disk: the loss bound depends on it.
    store->SetData<int>("progress", base);
    for (Station* s : stations)
        s->Set(base);
    const auto passStart = Clock::now();
    Engine::Task<void> pass = SaveManager::Instance()->RunPeriodicPass();
    while (!pass.IsCompleted()) {
        Engine::Runtime::Get().RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Say("pass " +
        std::to_string(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - passStart).count()));

    const auto loadedAt = Clock::now();
    for (int frame = 0;; ++frame) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - loadedAt);
        if (elapsed > std::chrono::seconds(60)) std::_Exit(3); // never outlive a lost parent
        const int progress = base + static_cast<int>(elapsed.count());
        store->SetData<int>("progress", progress);
        for (Station* s : stations)
            s->Set(progress);
        if (together) SaveManager::Instance()->SaveTogether();
        Engine::Runtime::Get().RunFrame();
        if (frame % 4 == 0) Say("at " + std::to_string(progress));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

class SaverMode : public testing::Environment {
public:
    void SetUp() override {
        if (const char* folder = std::getenv(kSaverEnv)) RunSaver(folder, false);
        if (const char* folder = std::getenv(kGroupSaverEnv)) RunSaver(folder, true);
    }
};
[[maybe_unused]] testing::Environment* const g_saverMode = testing::AddGlobalTestEnvironment(new SaverMode);

struct Loaded {
    int store = 0, lowest = 0, highest = 0;
};

// Every main file in the folder decodes: a kill never leaves a partial one.
void ExpectWholeMainFiles(const fs::path& folder) {
    const auto options = Engine::MessagePackSerializer::DefaultOptions();
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".msgpack") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
        try {
            if (name == "global-simple-save.msgpack") {
                auto wrapped =
                    Engine::MessagePackSerializer::Deserialize<std::vector<uint8_t>>(bytes, options);
                Engine::MessagePackSerializer::Deserialize<Ostrel::SaveUtility::SaveData>(
                    wrapped, options.WithCompression(Engine::MessagePackCompression::Lz4Block));
            } else {
                Engine::MessagePackSerializer::Deserialize<RoomData>(bytes, options);
            }
        } catch (const std::exception& error) {
            ADD_FAILURE() << name << " is not whole (" << bytes.size() << " bytes): " << error.what();
        }
    }
}

TEST(KillTest, EveryLaunchAfterAKillLoadsItsFilesAndLosesAtMostTheLastSaveInterval) {
    Ostrel::SaveUtility::MessagePackInitializer::Initialize();
    const int kills = std::getenv("GAMECAFE_KILLS") ? std::atoi(std::getenv("GAMECAFE_KILLS")) : 20;
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfterMs(0, 2500);
    using KillTests::SaverProcess;
    SCOPED_TRACE("seed " + std::to_string(seed));

    const fs::path root = fs::temp_directory_path() / ("gamecafe-kill-" + std::to_string(::getpid()));
    fs::remove_all(root);
    // Passes start one interval after the previous one ended. A kill just before a pass completes finds on
    // disk the previous pass, whose items were serialised between its start and its end: the loss is at most
    // the interval plus two pass durations. Pass durations are measured by every launch; the losses are
    // judged at the end against the slowest, with a margin for the disk's jitter and for a saving process
    // that a busy machine (the rest of the suite runs beside this test) leaves waiting for the processor.
    int passMs = 0;
    auto allowance = [&] { return kSaveIntervalMs + 2 * passMs + 1000; };
    std::vector<int> losses;
    int lastSeen = 0;
    int worstLossMs = 0;

    for (int run = 0; run <= kills; ++run) {
        SCOPED_TRACE("launch " + std::to_string(run));
        SaverProcess saver(kSaverEnv, root);
        std::optional<std::string> line;
        while ((line = saver.ReadLine(20)) && line->rfind("loaded ", 0) != 0)
            ADD_FAILURE() << *line;
        ASSERT_TRUE(line.has_value()) << "the launch did not report its load";
        Loaded loaded;
        std::istringstream(line->substr(7)) >> loaded.store >> loaded.lowest >> loaded.highest;

        // What was on disk at the kill: no more than one interval (and the passes around it) behind.
        // The run reports its progress every few frames, so it may have got a few milliseconds further.
        EXPECT_LE(std::max(loaded.highest, loaded.store), lastSeen + 50)
            << "more than the killed run had reached";
        losses.push_back(lastSeen - std::min(loaded.store, loaded.lowest));
        worstLossMs = std::max(worstLossMs, losses.back());
        if (run == kills) break;

        line = saver.ReadLine(20);
        ASSERT_TRUE(line && line->rfind("pass ", 0) == 0) << line.value_or("no line");
        passMs = std::max(passMs, std::stoi(line->substr(5)));
        std::printf(
            "[kill test] launch %d: loaded %d (stations %d to %d), the killed run had reached %d; %s ms\n",
            run, loaded.store, loaded.lowest, loaded.highest, lastSeen, line->c_str());

        const auto killAt = Clock::now() + std::chrono::milliseconds(killAfterMs(random));
        lastSeen = loaded.store;
        while (Clock::now() < killAt) {
            std::optional<std::string> next =
                saver.ReadLine(std::max(0.0, std::chrono::duration<double>(killAt - Clock::now()).count()));
            if (!next) continue;
            if (next->rfind("at ", 0) == 0)
                lastSeen = std::stoi(next->substr(3));
            else
                ADD_FAILURE() << *next;
        }
        saver.Kill();
        // Lines the run wrote before it died but that were not read yet: how far it really got.
        while (std::optional<std::string> late = saver.ReadLine(0.5)) {
            if (late->rfind("at ", 0) == 0)
                lastSeen = std::stoi(late->substr(3));
            else
                ADD_FAILURE() << *late;
        }
        ExpectWholeMainFiles(root / "data");
    }
    for (size_t i = 0; i < losses.size(); ++i)
        EXPECT_LE(losses[i], allowance()) << "launch " << i;
    // How far the disk lags the game: what a kill at the worst moment costs, against the save interval.
    std::printf(
        "[kill test] %d kills: the disk lagged the game by at most %d ms (save interval %d ms, a pass took "
        "up to %d ms, allowance %d ms)\n",
        kills, worstLossMs, kSaveIntervalMs, passMs, allowance());
    fs::remove_all(root);
}

// Every change saved together: whatever moment the kill comes, the next launch finds the store and every
// station at one value (a group is on disk whole or not at all), and groups do land.
TEST(KillTest, AKilledGroupSaveLeavesAllOfItsFilesOrNone) {
    Ostrel::SaveUtility::MessagePackInitializer::Initialize();
    const int kills = std::getenv("GAMECAFE_KILLS") ? std::atoi(std::getenv("GAMECAFE_KILLS")) : 10;
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfterMs(0, 1500);
    SCOPED_TRACE("seed " + std::to_string(seed));
    const fs::path root = fs::temp_directory_path() / ("gamecafe-group-kill-" + std::to_string(::getpid()));
    fs::remove_all(root);
    Loaded loaded;
    for (int run = 0; run <= kills; ++run) {
        SCOPED_TRACE("launch " + std::to_string(run));
        KillTests::SaverProcess saver(kGroupSaverEnv, root);
        std::optional<std::string> line;
        while ((line = saver.ReadLine(20)) && line->rfind("loaded ", 0) != 0)
            ADD_FAILURE() << *line;
        ASSERT_TRUE(line.has_value()) << "the launch did not report its load";
        std::istringstream(line->substr(7)) >> loaded.store >> loaded.lowest >> loaded.highest;
        EXPECT_EQ(loaded.store, loaded.lowest) << "the store and the stations come from different saves";
        EXPECT_EQ(loaded.lowest, loaded.highest) << "the stations come from different saves";
        if (run == kills) break;
        line = saver.ReadLine(20);
        ASSERT_TRUE(line && line->rfind("pass ", 0) == 0) << line.value_or("no line");
        const auto killAt = Clock::now() + std::chrono::milliseconds(killAfterMs(random));
        while (Clock::now() < killAt)
            if (std::optional<std::string> next = saver.ReadLine(
                    std::max(0.0, std::chrono::duration<double>(killAt - Clock::now()).count()));
                next && next->rfind("at ", 0) != 0)
                ADD_FAILURE() << *next;
        saver.Kill();
        while (std::optional<std::string> late = saver.ReadLine(0.5))
            if (late->rfind("at ", 0) != 0) ADD_FAILURE() << *late;
        ExpectWholeMainFiles(root / "data");
    }
    EXPECT_GT(loaded.store, 0) << "no group reached the disk";
    fs::remove_all(root);
}

} // namespace
} // namespace PersistenceTests
