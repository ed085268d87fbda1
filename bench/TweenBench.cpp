// Cost of the tweens phase: a frame with a full pool of running tweens, and making and killing tweens.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tweens/Tweens.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Engine;

namespace {

// A frame of the engine with `range(0)` looping tweens (moves, scales, turns and floats in equal parts).
void BM_TweenFrame(benchmark::State& state) {
    Runtime::Get().Reset();
    VirtualClock clock;
    Time::SetRealClock(clock.Source());
    Tweens::SetCapacity(1250, 50);
    const int count = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Transform* t = GameObject::Create("Tweened")->transform();
        switch (i % 4) {
        case 0:
            Tweens::Move(t, {1, 2, 3}, 1.5f).SetLoops(-1, LoopType::Yoyo);
            break;
        case 1:
            Tweens::Scale(t, 1.25f, 0.25f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBounce);
            break;
        case 2:
            Tweens::Rotate(t, {0, 360, 0}, 4, RotateMode::FullWay).SetLoops(-1).SetEase(Ease::Linear);
            break;
        default: {
            float* v = &values[static_cast<size_t>(i)];
            Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.4f).SetLoops(-1);
        }
        }
    }
    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        Runtime::Get().RunFrame();
    }
    state.SetItemsProcessed(state.iterations() * count);
    Runtime::Get().Reset();
    Time::SetRealClock({});
}
BENCHMARK(BM_TweenFrame)->Arg(100)->Arg(1250);

// Making 100 scale tweens with a callback and killing them, as panels opening and closing do.
void BM_TweenCreateAndKill(benchmark::State& state) {
    Runtime::Get().Reset();
    Transform* t = GameObject::Create("Tweened")->transform();
    int completes = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            Tweens::Scale(t, 1.0f, 0.4f).OnComplete([&completes] { ++completes; });
        benchmark::DoNotOptimize(Tweens::Kill(t, true));
    }
    state.SetItemsProcessed(state.iterations() * 100);
    Runtime::Get().Reset();
}
BENCHMARK(BM_TweenCreateAndKill);

} // namespace
