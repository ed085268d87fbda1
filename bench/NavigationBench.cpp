// Navigation: a path across a 60 x 60 m café with 200 obstacles, a rebuild of that mesh, line-of-sight casts
// over it, and one frame of movement for 200 agents walking across it.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

using namespace Engine;

namespace {

// Same layout on every run.
struct Lcg {
    std::uint32_t state = 12345;
    float Next() { // [0, 1)
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, exactly what a float's mantissa holds, so the largest
        // result is 16777215 / 16777216 and never rounds up to 1.
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
};

// The center is the middle of the box, so a box of height 1 placed at y = 0.5 stands on the floor
// at y = 0.
void AddBox(Vector3 center, Vector3 size, float yaw) {
    auto* go = GameObject::Create("Furniture");
    go->transform()->SetPosition(center);
    go->transform()->SetEulerAngles({0, yaw, 0});
    go->AddComponent<NavMeshObstacle>()->size = size;
}

// A 60 x 60 m floor; three partition walls with doorways and 197 desks and machines between them.
void BuildCafe() {
    // The benchmark library may call a benchmark function several times while it settles the
    // iteration count, so each build starts from an empty runtime.
    Runtime::Get().Reset();
    auto* floor = GameObject::Create("Cafe Floor");
    auto* surface = floor->AddComponent<NavMeshSurface>();
    surface->size = {60, 60};
    // Centered at x = -10 and 40 long, this wall spans x = -30 to 10 and is open from there to 30;
    // the next one is its mirror image, open from -30 to -10.
    AddBox({-10, 1, -15}, {40, 2, 0.3f}, 0); // walls, leaving doorways at their ends
    AddBox({10, 1, 15}, {40, 2, 0.3f}, 0);
    AddBox({0, 1, 0}, {0.3f, 2, 20}, 0);
    Lcg random;
    // The three walls count towards the limit of 200.
    int placed = 3;
    for (int row = 0; row < 15 && placed < 200; ++row)
        for (int column = 0; column < 14 && placed < 200; ++column) {
            float x = -26.0f + static_cast<float>(column) * 4.0f + random.Next();
            float z = -27.0f + static_cast<float>(row) * 3.8f + random.Next() * 0.5f;
            // Keeps furniture off the wall lines. Row 3, for example, gives z between -15.6 and
            // -15.1, so all of it is dropped. A skipped spot has still used up two random numbers.
            if (std::abs(z + 15) < 1.2f || std::abs(z - 15) < 1.2f || std::abs(x) < 1.2f) continue;
            AddBox({x, 0.5f, z}, {1.0f + random.Next(), 1, 0.6f + random.Next() * 0.6f},
                   random.Next() * 90.0f);
            ++placed;
        }
    NavMesh::Rebuild();
}

void BM_NavMeshPathAcrossCafe(benchmark::State& state) {
    BuildCafe();
    NavMeshPath path;
    for (auto _ : state) {
        // The straight line between these corners meets all three walls, so the route has to bend:
        // round the east end of the first wall, then the west end of the second.
        NavMesh::CalculatePath({-28, 0, -28}, {28, 0, 28}, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["corners"] = static_cast<double>(path.corners.size());
    // Tells whether the timed search reached the goal, since a partial path would be a different
    // amount of work.
    state.counters["complete"] = path.status == NavMeshPathStatus::PathComplete ? 1 : 0;
    Runtime::Get().Reset();
}
BENCHMARK(BM_NavMeshPathAcrossCafe)->Unit(benchmark::kMicrosecond);

void BM_NavMeshRebuildCafe(benchmark::State& state) {
    BuildCafe();
    for (auto _ : state)
        NavMesh::Rebuild();
    state.counters["cells"] = NavMesh::Grid().Width() * NavMesh::Grid().Depth();
    Runtime::Get().Reset();
}
BENCHMARK(BM_NavMeshRebuildCafe)->Unit(benchmark::kMillisecond);

// 1,000 line-of-sight casts of 1 to 12 m between walkable points, as agents make towards their corners; about
// half of them are blocked by furniture.
void BM_NavMeshRaycasts(benchmark::State& state) {
    BuildCafe();
    Lcg random;
    std::vector<Vector3> from, to;
    while (from.size() < 1000) {
        const Vector3 a{-29.0f + random.Next() * 58.0f, 0, -29.0f + random.Next() * 58.0f};
        const float angle = random.Next() * 6.2831853f, length = 1.0f + random.Next() * 11.0f;
        const Vector3 b{a.x + std::cos(angle) * length, 0, a.z + std::sin(angle) * length};
        NavMeshHit hit;
        // Both ends must lie within 1 mm of the mesh. This also rejects ends beyond the floor: x =
        // 29 plus a 12 m cast would be 41, past the edge at 30.
        if (!NavMesh::SamplePosition(a, hit, 1e-3f) || !NavMesh::SamplePosition(b, hit, 1e-3f)) continue;
        from.push_back(a);
        to.push_back(b);
    }
    int blocked = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter reports one pass over the casts and not a sum that
        // grows with the iterations.
        blocked = 0;
        for (size_t i = 0; i < from.size(); ++i) {
            NavMeshHit hit;
            blocked += NavMesh::Raycast(from[i], to[i], hit) ? 1 : 0;
            benchmark::DoNotOptimize(hit.position);
        }
    }
    state.counters["blocked"] = blocked;
    Runtime::Get().Reset();
}
BENCHMARK(BM_NavMeshRaycasts)->Unit(benchmark::kMicrosecond);

void BM_NavMeshMove200Agents(benchmark::State& state) {
    BuildCafe();
    std::vector<NavMeshAgent*> agents;
    std::vector<Vector3> starts, goals;
    for (int i = 0; i < 200; ++i) {
        // Ten rows of 20 agents, x from -27 to 26.2 and z from -28.5 to -23.1. Goals are mirrored
        // through the origin, so every agent has to cross the café and the streams converge.
        float x = -27.0f + static_cast<float>(i % 20) * 2.8f, z = -28.5f + static_cast<float>(i / 20) * 0.6f;
        starts.push_back({x, 0, z});
        goals.push_back({-x, 0, -z});
        auto* go = GameObject::Create("Customer");
        go->transform()->SetPosition(starts.back());
        auto* agent = go->AddComponent<NavMeshAgent>();
        // Priorities run from 0 to 99, so agents i and i + 100 share one.
        agent->avoidancePriority = i % 100;
        agents.push_back(agent);
    }
    auto restart = [&] {
        // The warp comes first, so the new destination is set from the starting place and not from
        // where the agent had got to.
        for (size_t i = 0; i < agents.size(); ++i) {
            agents[i]->Warp(starts[i]);
            agents[i]->SetDestination(goals[i]);
        }
    };
    restart();
    int frames = 0;
    for (auto _ : state) {
        NavMesh::UpdateAgents(1.0f / 60.0f);
        if (++frames % 600 == 0) { // every ten seconds of walking, start again
            // Keeps the warps and new destinations out of the measured time. Without restarts, a
            // long run would increasingly time agents that have already arrived.
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
    }
    Runtime::Get().Reset();
}
BENCHMARK(BM_NavMeshMove200Agents)->Unit(benchmark::kMicrosecond);

} // namespace
