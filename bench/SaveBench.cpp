// Saving: one periodic pass of the save scheduler over 1, 100 and 1000 registered items (all clean; all dirty
// with unchanged bytes, which the last-bytes cache skips; all dirty with new bytes, which are written with
// their backups), and one save of the key-value store holding 1000 keys (changed and unchanged).
// Files go to a fresh folder under the system's temporary folder, so the written cases measure that disk.
// The periodic save of the store holding N loose bills, set for later (copied when produced, or shared as the
// money manager shares them), measures only what the frame loop does before the save goes to a worker: that
// is the frame's share. So does the group save of a payment with what it bought, with the same bills.
#include "SaveUtility/CopyOnWrite.h"
#include "SaveUtility/MessagePackInitializer.h"
#include "SaveUtility/MoneySaveDataList.h"
#include "SaveUtility/RoomData.h"
#include "SaveUtility/SaveManager.h"
#include "SaveUtility/SaveableComponent.h"
#include "SaveUtility/SimpleSave.h"
#include "engine/async/WorkerPool.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Ostrel::RoomSystem::RoomData;
using Ostrel::SaveUtility::SaveManager;
using Ostrel::SaveUtility::SimpleSave;

class BenchRoom : public Ostrel::SaveUtility::SaveableComponent<RoomData> {
public:
    int level = 0;
    void Set(int value) {
        level = value;
        MarkDirty();
    }

protected:
    RoomData CreateDefaultData() override { return {}; }
    void OnDataLoaded() override {}
    void OnDataLoadFailed() override {}
    void DeserializeData() override { level = data()->RoomLevel; }
    void SerializeData() override { data() = RoomData{level, -1}; }
};

// A runtime with the scheduler in a fresh data folder; game time stands still so that only the measured
// passes save.
class SaveWorld {
public:
    SaveWorld() {
        static int worlds = 0;
        folder_ = std::filesystem::temp_directory_path() /
                  ("gamecafe-bench-" + std::to_string(::getpid()) + "-" + std::to_string(worlds++));
        std::filesystem::remove_all(folder_);
        Engine::Runtime::Get().Reset();
        Engine::Time::SetRealClock(clock_.Source());
        Engine::Application::SetPersistentDataPath(folder_);
        Ostrel::SaveUtility::MessagePackInitializer::Initialize();
        Engine::Time::SetTimeScale(0);
        manager = Engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    }
    ~SaveWorld() {
        Engine::Runtime::Get().Reset();
        Engine::Application::SetPersistentDataPath({});
        std::filesystem::remove_all(folder_);
    }
    void Frame() {
        clock_.Advance(1.0 / 60.0);
        Engine::Runtime::Get().RunFrame();
    }
    void Await(Engine::Task<void> task) {
        while (!task.IsCompleted())
            Frame();
    }
    std::vector<BenchRoom*> Rooms(int count) {
        std::vector<BenchRoom*> rooms;
        for (int i = 0; i < count; ++i) {
            Engine::GameObject* object = Engine::GameObject::Create("Room " + std::to_string(i));
            object->transform()->SetPosition({static_cast<float>(i), 0, 0});
            rooms.push_back(object->AddComponent<BenchRoom>());
        }
        while (!rooms.back()->IsDataLoaded())
            Frame();
        Await(manager->RunPeriodicPass()); // the default records are on disk
        return rooms;
    }

    SaveManager* manager = nullptr;

private:
    Engine::VirtualClock clock_;
    std::filesystem::path folder_;
};

enum class Dirt { Clean, Unchanged, Changed };

void PeriodicPass(benchmark::State& state, Dirt dirt) {
    SaveWorld world;
    std::vector<BenchRoom*> rooms = world.Rooms(static_cast<int>(state.range(0)));
    int value = 1;
    for (auto _ : state) {
        state.PauseTiming();
        if (dirt != Dirt::Clean) {
            for (BenchRoom* room : rooms)
                room->Set(dirt == Dirt::Changed ? value : room->level);
            ++value;
        }
        state.ResumeTiming();
        world.Await(world.manager->RunPeriodicPass());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PeriodicPassAllClean(benchmark::State& state) {
    PeriodicPass(state, Dirt::Clean);
}
void BM_PeriodicPassAllDirtyUnchanged(benchmark::State& state) {
    PeriodicPass(state, Dirt::Unchanged);
}
void BM_PeriodicPassAllDirtyChanged(benchmark::State& state) {
    PeriodicPass(state, Dirt::Changed);
}

BENCHMARK(BM_PeriodicPassAllClean)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PeriodicPassAllDirtyUnchanged)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeriodicPassAllDirtyChanged)
    ->Arg(1)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.2)
    ->UseRealTime();

void StoreSave(benchmark::State& state, bool changed) {
    SaveWorld world;
    SimpleSave* store = Engine::GameObject::Create("SimpleSave")->AddComponent<SimpleSave>();
    while (!store->IsDataLoaded())
        world.Frame();
    for (int i = 0; i < 1000; ++i)
        store->SetData<int>("key_" + std::to_string(i), i * 7);
    store->TrySaveSync();
    int value = 0;
    for (auto _ : state) {
        state.PauseTiming();
        store->SetData<int>("key_0", changed ? ++value : 0);
        state.ResumeTiming();
        benchmark::DoNotOptimize(store->TrySaveSync());
    }
}

void BM_StoreSave1000KeysChanged(benchmark::State& state) {
    StoreSave(state, true);
}
void BM_StoreSave1000KeysUnchanged(benchmark::State& state) {
    StoreSave(state, false);
}

BENCHMARK(BM_StoreSave1000KeysChanged)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StoreSave1000KeysUnchanged)->Unit(benchmark::kMicrosecond);

// The café's store (a few dozen small values) with N loose bills, set for later as the money manager does:
// copied when produced, or shared (CopyOnWrite) and made on the save's worker.
class BillStore {
public:
    BillStore(SaveWorld& world, int bills) {
        Engine::Log::SetSink([](const Engine::LogLine&) {}); // a line per save would measure the terminal
        store = Engine::GameObject::Create("SimpleSave")->AddComponent<SimpleSave>();
        while (!store->IsDataLoaded())
            world.Frame();
        for (int i = 0; i < 40; ++i)
            store->SetData<int>("key_" + std::to_string(i), i * 7);
        // Bills lie where they fell, each turned its own way: their floats compress as little as the game's
        // do.
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / 16777216.0f;
        };
        for (int i = 0; i < bills; ++i)
            bills_.Write().push_back(
                {{next() * 20, next(), next() * 20}, {next(), next(), next(), next()}, 5 + i % 3});
    }
    ~BillStore() { Engine::Log::SetSink({}); }
    // One bill changed, and the list set for later.
    void Change(bool shared) {
        std::vector<Ostrel::MoneySaveData>& bills = bills_.Write();
        bills[static_cast<size_t>(value) % bills.size()].Value = ++value;
        if (shared)
            store->SetDataLaterShared<Ostrel::MoneySaveDataList>(
                "moneySaveDatas", [this]() -> std::function<Ostrel::MoneySaveDataList()> {
                    return [list = bills_.Share()] { return Ostrel::MoneySaveDataList{*list}; };
                });
        else
            store->SetDataLater<Ostrel::MoneySaveDataList>(
                "moneySaveDatas", [this] { return Ostrel::MoneySaveDataList{bills_.Read()}; });
    }

    SimpleSave* store = nullptr;
    int value = 0;

private:
    Ostrel::SaveUtility::CopyOnWrite<std::vector<Ostrel::MoneySaveData>> bills_;
};

// A periodic save of the store whose bills changed since the last save.
void PeriodicSaveWithBills(benchmark::State& state, bool shared) {
    SaveWorld world;
    BillStore bills(world, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        bills.Change(shared);
        state.ResumeTiming();
        Engine::Task<bool> save = bills.store->TrySaveAsync();
        state.PauseTiming();
        while (!save.IsCompleted()) {
            Engine::WorkerPool::WaitIdle();
            world.Frame();
        }
        if (!save.GetResult()) state.SkipWithError("the store's save failed");
        state.ResumeTiming();
    }
    state.counters["bills"] = static_cast<double>(state.range(0));
}
void BM_StorePeriodicSaveWithBills(benchmark::State& state) {
    PeriodicSaveWithBills(state, false);
}
void BM_StorePeriodicSaveWithSharedBills(benchmark::State& state) {
    PeriodicSaveWithBills(state, true);
}
BENCHMARK(BM_StorePeriodicSaveWithBills)->Arg(100)->Arg(1000)->Arg(8000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StorePeriodicSaveWithSharedBills)->Arg(100)->Arg(1000)->Arg(8000)->Unit(benchmark::kMicrosecond);

// A payment saved with what it bought (SaveManager::SaveTogether): the store with N loose bills and a room,
// both changed. Measures the frame that takes the group (the frame loop's share); the commit's worker part
// and the frames after it are not timed.
void GroupSaveWithBills(benchmark::State& state, bool shared) {
    SaveWorld world;
    BillStore bills(world, static_cast<int>(state.range(0)));
    BenchRoom* room = world.Rooms(1).front();
    for (auto _ : state) {
        state.PauseTiming();
        bills.Change(shared);
        bills.store->SetData<int>("soft_currency", bills.value);
        room->Set(bills.value);
        state.ResumeTiming();
        world.manager->SaveTogether();
        while (bills.store->HasPendingData("moneySaveDatas"))
            world.Frame();
        state.PauseTiming();
        while (world.manager->IsGroupPending()) {
            Engine::WorkerPool::WaitIdle();
            world.Frame();
        }
        if (bills.store->IsDirty() || room->IsDirty()) state.SkipWithError("the group save failed");
        state.ResumeTiming();
    }
    state.counters["bills"] = static_cast<double>(state.range(0));
}
void BM_GroupSaveWithBills(benchmark::State& state) {
    GroupSaveWithBills(state, false);
}
void BM_GroupSaveWithSharedBills(benchmark::State& state) {
    GroupSaveWithBills(state, true);
}
BENCHMARK(BM_GroupSaveWithBills)->Arg(100)->Arg(1000)->Arg(8000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GroupSaveWithSharedBills)->Arg(100)->Arg(1000)->Arg(8000)->Unit(benchmark::kMicrosecond);

} // namespace
