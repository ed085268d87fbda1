// The desktop host's picture of the busy café (BusyCafe.h): one frame of the 3D world and the interface,
// drawn through OpenGL in a hidden 540 x 960 window and waited for (glFinish), with the game advanced a frame
// between draws outside the timing. "fps" is the frames a second that this drawing alone allows; under
// Mesa's software renderer it must stay above 60. Skipped, with the reason, where there is no display, no
// OpenGL 3.3 or no desktop host in the build.
#include "BusyCafe.h"

#include <benchmark/benchmark.h>

#if GAMECAFE_BENCH_DESKTOP
#include "desktop/DesktopWindow.h"
#include "desktop/GameView.h"

#include <epoxy/gl.h>
#endif

namespace {

void BM_RendererFrameBusyCafe(benchmark::State& state) {
#if GAMECAFE_BENCH_DESKTOP
    Bench::BusyCafe cafe;
    App::DesktopWindow window;
    if (std::string error = window.Open("Game Café benchmark", 540, 960, true); !error.empty()) {
        state.SkipWithError(("skipped: " + error).c_str());
        return;
    }
    App::GameView picture;
    std::string font;
    if (std::string error = picture.Init(font); !error.empty()) {
        state.SkipWithError(("skipped: " + error).c_str());
        return;
    }
    window.RefreshSize(); // the engine's Screen at the window's size, after the runtime's reset
    if (!cafe.Fill()) {
        state.SkipWithError("the default cafe did not start or no customer came");
        return;
    }
    App::FrameCount count;
    for (auto _ : state) {
        state.PauseTiming();
        cafe.Frame();
        state.ResumeTiming();
        count = picture.Draw(window.pixelWidth(), window.pixelHeight());
        glFinish();
    }
    state.counters["shapes"] = count.shapes;
    state.counters["images"] = count.ui.images;
    state.counters["texts"] = count.ui.texts;
    state.counters["customers"] = static_cast<double>(Bench::BusyCafe::Customers());
    state.counters["fps"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel(window.rendererName());
#else
    state.SkipWithError("skipped: this build has no desktop host (SDL2, SDL2_ttf, epoxy or glm missing)");
#endif
}
// Real time: the drawing happens on the driver's threads, not only on this one.
BENCHMARK(BM_RendererFrameBusyCafe)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
