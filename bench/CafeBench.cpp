// The default café at full load (BusyCafe.h). Measures one frame of 1/30 s; "sim_minute" is the cost of one
// simulated minute at that rate.
#include "BusyCafe.h"

#include "engine/content/Content.h"

#include <benchmark/benchmark.h>

#include <fstream>

namespace {

using Bench::BusyCafe;
using Bench::kFrame;
using Bench::kFramesPerMinute;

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
// The content files parsed before are kept within a process; `cold` drops them before each start, as a new
// process of the game starts without them.
void StartWithSaveToFirstCafeFrame(benchmark::State& state, bool cold) {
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
        if (cold) Engine::Content::ForgetParsed();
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
void BM_StartWithSaveToFirstCafeFrame(benchmark::State& state) {
    StartWithSaveToFirstCafeFrame(state, false);
}
BENCHMARK(BM_StartWithSaveToFirstCafeFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_ColdStartWithSaveToFirstCafeFrame(benchmark::State& state) {
    StartWithSaveToFirstCafeFrame(state, true);
}
BENCHMARK(BM_ColdStartWithSaveToFirstCafeFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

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
