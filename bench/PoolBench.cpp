// Shared services: taking a bill from the money pool and returning it, and one frame of the routine scheduler
// with 1000 routines queued (it starts 15 of them).
#include "ObjectPooling/MoneyPool.h"
#include "Utils/RoutineManager.h"

#include "engine/async/Routine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"

#include <benchmark/benchmark.h>

namespace {

void BM_MoneyPoolTakeAndReturn(benchmark::State& state) {
    Engine::Runtime::Get().Reset();
    auto* bill = Engine::GameObject::Create("Bill");
    bill->AddComponent<Ostrel::Money>();
    bill->AddComponent<Engine::BoxCollider>()->SetIsTrigger(true);
    Ostrel::Pooling::MoneyPool pool;
    pool.SetTemplate(bill->GetComponent<Ostrel::Money>());
    pool.Initialize(nullptr);
    for (auto _ : state) {
        Ostrel::Money* m = pool.SpawnMoney({1, 0, 2}, {}, 10);
        pool.DespawnMoney(m);
        benchmark::DoNotOptimize(m);
    }
    Engine::Runtime::Get().Reset();
}
BENCHMARK(BM_MoneyPoolTakeAndReturn);

// Started by the scheduler; finishes in the same step.
Engine::Routine Nothing() {
    co_return;
}

void BM_RoutineSchedulerFrameWith1000Queued(benchmark::State& state) {
    Engine::Runtime::Get().Reset();
    Engine::Log::SetEnabled(false);
    auto* manager = Engine::GameObject::Create("Routine Manager")->AddComponent<Ostrel::RoutineManager>();
    for (int i = 0; i < 1000; ++i)
        manager->StartRoutineInPool(Nothing());
    Engine::Runtime::Get().RunFrame(); // the manager's Start
    double started = 0;
    for (auto _ : state) {
        state.PauseTiming();
        while (manager->QueuedCount() < 1000)
            manager->StartRoutineInPool(Nothing());
        state.ResumeTiming();
        Engine::Runtime::Get().RunFrame();
        started += static_cast<double>(1000 - manager->QueuedCount());
    }
    state.counters["started per frame"] = benchmark::Counter(started, benchmark::Counter::kAvgIterations);
    Engine::Runtime::Get().Reset();
    Engine::Log::SetEnabled(true);
}
BENCHMARK(BM_RoutineSchedulerFrameWith1000Queued);

} // namespace
