#pragma once
// The default café at full load, for benchmarks: every zone unlocked (each room's style chosen as a player
// would), the player at the counter and as many customers as the café lets in, its stations in use. Runs on a
// virtual clock at 30 frames a second.
#include "Counter/Counter.h"
#include "Customer/Customer.h"
#include "Money/Money.h"
#include "Money/RestingBills.h"
#include "Player/Player.h"
#include "Workstation/WorkstationBase.h"
#include "Zone/Zone.h"

#include "engine/content/SceneManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UiDriver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace Bench {

inline constexpr double kFrame = 1.0 / 30.0;
inline constexpr double kFramesPerMinute = 60.0 / kFrame;

class BusyCafe {
public:
    BusyCafe() {
        // A folder of its own: the save layer remembers the folders it has made for the rest of the process.
        static int made = 0;
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("gamecafe-bench-" + std::to_string(::getpid()) + "-cafe-" + std::to_string(++made));
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        Engine::Runtime::Get().Reset();
        Engine::Application::SetPersistentDataPath(dataDir_);
        Engine::Time::SetRealClock(clock_.Source());
        Engine::Random::InitState(12345);
        Engine::Log::SetSink([](const Engine::LogLine&) {});
    }
    ~BusyCafe() {
        Engine::Runtime::Get().Reset();
        Engine::Log::SetSink({});
        Engine::Application::SetPersistentDataPath({});
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    // The café with the state a previous session saved: the data folder is kept, everything else starts anew.
    void Restart() {
        Engine::Runtime::Get().Reset();
        Engine::Application::SetPersistentDataPath(dataDir_);
        Engine::Time::SetRealClock(clock_.Source());
        Engine::Random::InitState(12345);
    }
    // Ends the session through the quit path, which writes the saves.
    static void Quit() { Engine::Runtime::Get().Quit(); }

    void Frame() {
        clock_.Advance(kFrame);
        Engine::Runtime::Get().RunFrame();
    }
    void RunFor(double seconds) {
        for (double t = 0; t < seconds; t += kFrame)
            Frame();
    }

    // Loads and starts the café, opens every zone and fills it. False when the café did not start.
    bool Fill() {
        if (!Engine::SceneManager::LoadSceneNow("Splash", Engine::LoadSceneMode::Single)) return false;
        RunFor(8);
        if (!Engine::UiDriver::Click("Start Button")) return false;
        RunFor(0.5);
        for (Ostrel::Zone* zone : Engine::FindObjectsByType<Ostrel::Zone>())
            zone->ChangeState("Unlocked");
        RunFor(3);
        // Each room that waits for its style gets the first one, as a player choosing it (the panel pauses
        // the game until then).
        for (int rooms = 0; rooms < 16; ++rooms) {
            Engine::GameObject* panel = Engine::GameObject::Find("Style Selection Panel");
            if (!panel || !panel->activeInHierarchy()) break;
            RunFor(1.5);
            if (!Engine::UiDriver::Click("Style Select Button 1")) break;
            RunFor(1);
        }
        // Stations that never wear out, as if a cleaner kept up with them: they stay busy.
        for (auto* station : Engine::FindObjectsByType<Ostrel::Workstation::WorkstationBase>())
            station->customerLimitForCleanlinessDepletion = 0;
        // The player staffs the counter (from the spawn point to the cashier seat).
        Engine::Input::SetAxis("Vertical", -1);
        RunFor(0.6);
        Engine::Input::SetAxis("Vertical", 0);
        // Until the number of customers stops growing over 15 simulated seconds (at most 10 minutes).
        size_t last = 0;
        for (int still = 0, chunk = 0; still < 3 && chunk < 120; ++chunk) {
            RunFor(5);
            const size_t now = Customers();
            still = now == last ? still + 1 : 0;
            last = now;
        }
        return last > 0;
    }

    static size_t Customers() { return Engine::FindObjectsByType<Ostrel::Customer>().size(); }
    static size_t Bills() { return Engine::FindObjectsByType<Ostrel::Money>().size(); }

    // The counts that make runs comparable: customers, stations in use, colliders, contacts, bills.
    static void Report(benchmark::State& state) {
        int stations = 0;
        const int busy = BusyStations(stations);
        state.counters["customers"] = static_cast<double>(Customers());
        state.counters["stations"] = stations;
        state.counters["busy_stations"] = busy;
        state.counters["colliders"] = static_cast<double>(Engine::PhysicsWorld::Get().ColliderCount());
        state.counters["contacts"] = static_cast<double>(Engine::PhysicsWorld::Get().ContactCount());
        state.counters["bills"] = static_cast<double>(Bills());
        // Loose bills lying still, off the per-frame calls; the rest are flying, sliding or stacked.
        state.counters["resting_bills"] = static_cast<double>(Ostrel::RestingBills::Get().Count());
        // Seconds per simulated minute: the time per frame times the frames of a minute.
        state.counters["sim_minute"] =
            benchmark::Counter(1.0 / kFramesPerMinute,
                               benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
    static int BusyStations(int& stations) {
        int busy = 0;
        stations = 0;
        for (auto* station : Engine::FindObjectsByType<Ostrel::Workstation::WorkstationBase>()) {
            ++stations;
            if (station->AssignedCustomer()) ++busy;
        }
        return busy;
    }

private:
    Engine::VirtualClock clock_;
    std::filesystem::path dataDir_;
};

} // namespace Bench
