// The default café at full load: every zone unlocked, the player at the counter and as many customers as the
// café lets in, its stations in use. Measures one frame of 1/30 s; "sim_minute" is the cost of one
// simulated minute at that rate.
#include "Counter/Counter.h"
#include "Customer/Customer.h"
#include "Money/Money.h"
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
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr double kFrame = 1.0 / 30.0;
constexpr double kFramesPerMinute = 60.0 / kFrame;

class BusyCafe {
public:
    BusyCafe() {
        dataDir_ = std::filesystem::temp_directory_path() / ("gamecafe-bench-" + std::to_string(::getpid()));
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

    // The counts that make runs comparable: customers, stations in use, colliders, contacts, loose bills.
    static void Report(benchmark::State& state) {
        int stations = 0;
        const int busy = BusyStations(stations);
        state.counters["customers"] = static_cast<double>(Customers());
        state.counters["stations"] = stations;
        state.counters["busy_stations"] = busy;
        state.counters["colliders"] = static_cast<double>(Engine::PhysicsWorld::Get().ColliderCount());
        state.counters["contacts"] = static_cast<double>(Engine::PhysicsWorld::Get().ContactCount());
        state.counters["bills"] = static_cast<double>(Bills());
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

void BM_BusyCafeFrame(benchmark::State& state) {
    BusyCafe cafe;
    if (!cafe.Fill()) {
        state.SkipWithError("the default cafe did not start or no customer came");
        return;
    }
    for (auto _ : state)
        cafe.Frame();
    BusyCafe::Report(state);
}
BENCHMARK(BM_BusyCafeFrame)->Unit(benchmark::kMicrosecond);

// The same café after 30 simulated minutes in which nobody picks up the tips: the loose bills pile up at the
// stations, and the frame must not grow with them.
void BM_BusyCafeFrameAfter30MinutesOfTips(benchmark::State& state) {
    BusyCafe cafe;
    if (!cafe.Fill()) {
        state.SkipWithError("the default cafe did not start or no customer came");
        return;
    }
    cafe.RunFor(30 * 60);
    for (auto _ : state)
        cafe.Frame();
    BusyCafe::Report(state);
}
BENCHMARK(BM_BusyCafeFrameAfter30MinutesOfTips)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// Start-up with an existing save (every zone open, a few minutes played) to the first frame of the café:
// the splash, the game scene, the café and its rooms. The time is the work of those frames; "nav_rebuilds"
// counts the navigation rebuilds up to the first café frame and "nav_rebuilds_3s" three seconds later, once
// the rooms' walls have risen.
void BM_StartWithSaveToFirstCafeFrame(benchmark::State& state) {
    BusyCafe cafe;
    if (!cafe.Fill()) {
        state.SkipWithError("the default cafe did not start or no customer came");
        return;
    }
    BusyCafe::Quit();
    int frames = 0;
    unsigned rebuilds = 0, later = 0;
    for (auto _ : state) {
        state.PauseTiming();
        cafe.Restart();
        state.ResumeTiming();
        if (!Engine::SceneManager::LoadSceneNow("Splash", Engine::LoadSceneMode::Single)) {
            state.SkipWithError("the splash did not load");
            return;
        }
        frames = 0;
        while (!(Engine::SceneManager::GetSceneByName("Cafe01") && Ostrel::Player::Instance()) &&
               frames < 1000) {
            cafe.Frame();
            ++frames;
        }
        cafe.Frame(); // the café's first frame
        ++frames;
        state.PauseTiming();
        rebuilds = Engine::NavMesh::Version();
        cafe.RunFor(3);
        later = Engine::NavMesh::Version();
        BusyCafe::Quit();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    state.counters["nav_rebuilds"] = rebuilds;
    state.counters["nav_rebuilds_3s"] = later;
}
BENCHMARK(BM_StartWithSaveToFirstCafeFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// Resident memory through an hour of busy play in which nobody picks up the tips (the worst case for the
// number of objects). Reported in MB: the peak and the end, with the colliders and bills at the end.
double StatusMegabytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0) return std::stod(line.substr(prefix.size())) / 1024.0; // kB
    return 0;
}

void BM_ResidentMemoryOverAnHourOfPlay(benchmark::State& state) {
    for (auto _ : state) {
        BusyCafe cafe;
        if (!cafe.Fill()) {
            state.SkipWithError("the default cafe did not start or no customer came");
            return;
        }
        const double atStart = StatusMegabytes("VmRSS");
        double peak = atStart;
        for (int minute = 0; minute < 60; ++minute) {
            cafe.RunFor(60);
            peak = std::max(peak, StatusMegabytes("VmRSS"));
        }
        state.counters["rss_after_fill_mb"] = atStart;
        state.counters["rss_peak_mb"] = peak;
        state.counters["rss_end_mb"] = StatusMegabytes("VmRSS");
        state.counters["colliders"] = static_cast<double>(Engine::PhysicsWorld::Get().ColliderCount());
        state.counters["bills"] = static_cast<double>(BusyCafe::Bills());
    }
}
BENCHMARK(BM_ResidentMemoryOverAnHourOfPlay)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
