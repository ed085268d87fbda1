// The default café at full load (BusyCafe.h). Measures one frame of 1/30 s; "sim_minute" is the cost of one
// simulated minute at that rate.
#include "BusyCafe.h"

#include <benchmark/benchmark.h>

namespace {

using Bench::BusyCafe;
using Bench::kFramesPerMinute;

void BM_BusyCafeFrame(benchmark::State& state) {
    BusyCafe cafe;
    if (!cafe.Fill()) {
        state.SkipWithError("the default cafe did not start or no customer came");
        return;
    }
    for (auto _ : state)
        cafe.Frame();
    int stations = 0;
    const int busy = BusyCafe::BusyStations(stations);
    state.counters["customers"] = static_cast<double>(BusyCafe::Customers());
    state.counters["stations"] = stations;
    state.counters["busy_stations"] = busy;
    // Seconds per simulated minute: the time per frame times the frames of a minute.
    state.counters["sim_minute"] = benchmark::Counter(
        1.0 / kFramesPerMinute, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BusyCafeFrame)->Unit(benchmark::kMicrosecond);

} // namespace
