// One physics step over a café-sized floor holding N colliders: a fifth are trigger volumes, two fifths
// walkers that move a little every step (so contacts begin and end), the rest solid furniture, all on one
// large floor box. Density stays the same as N grows, as it would in a bigger café.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

using namespace Engine;

namespace {

class StayCounter : public Component {
public:
    StayCounter() { SetReceivesUpdates(false); }
    int stays = 0;
    void OnTriggerStay(Collider&) override { ++stays; }
};

struct Walker {
    Transform* transform;
    Vector3 home;
    float angle;
};

float Next(std::uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
}

void BM_PhysicsStep(benchmark::State& state) {
    Runtime::Get().Reset();
    const int n = static_cast<int>(state.range(0));
    const float side = std::sqrt(static_cast<float>(n)) * 3.0f; // one collider per 9 square units
    std::uint32_t seed = 12345;

    auto* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition({side * 0.5f, -0.5f, side * 0.5f});
    floor->AddComponent<BoxCollider>()->SetSize({side + 10, 1, side + 10});

    std::vector<Walker> walkers;
    for (int i = 0; i < n; ++i) {
        Vector3 p{Next(seed) * side, 0.5f, Next(seed) * side};
        auto* go = GameObject::Create("Collider");
        go->transform()->SetPosition(p);
        switch (i % 5) {
        case 0: {
            auto* zone = go->AddComponent<BoxCollider>();
            zone->SetSize({2, 1, 2});
            zone->SetIsTrigger(true);
            go->AddComponent<StayCounter>();
            break;
        }
        case 1:
        case 2:
            go->AddComponent<SphereCollider>()->SetRadius(0.4f);
            walkers.push_back({go->transform(), p, Next(seed) * 6.28f});
            break;
        default:
            go->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
            break;
        }
    }

    PhysicsWorld& world = PhysicsWorld::Get();
    for (auto _ : state) {
        for (Walker& w : walkers) {
            w.angle += 0.05f;
            w.transform->SetPosition(w.home + Vector3{std::cos(w.angle) * 2, 0, std::sin(w.angle) * 2});
        }
        world.Step(0.02f);
    }
    state.SetComplexityN(n);
    state.counters["colliders"] = n;
    state.counters["contacts"] = static_cast<double>(world.ContactCount());
    // Seconds of step per collider: flat when the step grows linearly.
    state.counters["per_collider"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Runtime::Get().Reset();
}

} // namespace

BENCHMARK(BM_PhysicsStep)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);
