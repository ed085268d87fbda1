#pragma once
// A clean engine with helpers that lay out floors, boxes and agents, and run frames while watching agents.
#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"

#include <functional>
#include <vector>

namespace NavigationTesting {

using Engine::Vector2;
using Engine::Vector3;

class NavigationFixture : public TestSupport::EngineFixture {
protected:
    // Starts again from an empty engine and a clock at zero, inside one test (for cases and repeated runs).
    void FreshEngine() {
        Engine::Runtime::Get().Reset();
        clock.now = 0;
        Engine::Time::SetRealClock(clock.Source());
    }
    Engine::NavMeshSurface* Floor(Vector3 center, Vector2 size, float agentRadius = 0.3f) {
        auto* go = Engine::GameObject::Create("Floor");
        go->transform()->SetPosition(center);
        auto* s = go->AddComponent<Engine::NavMeshSurface>();
        s->size = size;
        s->agentRadius = agentRadius;
        return s;
    }
    Engine::NavMeshObstacle* Box(Vector3 center, Vector3 size, bool carve = true) {
        auto* go = Engine::GameObject::Create("Box");
        go->transform()->SetPosition(center);
        auto* o = go->AddComponent<Engine::NavMeshObstacle>();
        o->size = size;
        o->carve = carve;
        return o;
    }
    Engine::NavMeshAgent* Agent(Vector3 at, int priority = 50) {
        auto* go = Engine::GameObject::Create("Walker");
        go->transform()->SetPosition(at);
        auto* a = go->AddComponent<Engine::NavMeshAgent>();
        a->avoidancePriority = priority;
        return a;
    }

    static Vector3 PositionOf(const Engine::NavMeshAgent* a) { return a->transform()->position(); }
    // On a walkable cell (the nearest navigable point is the point itself, at floor height).
    static bool OnMesh(Vector3 p) {
        Engine::NavMeshHit hit;
        return Engine::NavMesh::SamplePosition(p, hit, 1e-3f);
    }
    static float Flat(Vector3 a, Vector3 b) { return Vector2{a.x - b.x, a.z - b.z}.Magnitude(); }

    // Steps frames until every agent has stopped at its path's end (or `seconds` pass), calling `watch`
    // after every frame. Returns the seconds taken.
    double WalkAll(const std::vector<Engine::NavMeshAgent*>& agents, double seconds,
                   const std::function<void()>& watch = {}) {
        double start = clock.now;
        Frame();
        while (clock.now - start < seconds) {
            Frame();
            if (watch) watch();
            bool done = true;
            for (auto* a : agents)
                if (a->hasPath() && (a->remainingDistance() > a->stoppingDistance + 1e-3f ||
                                     a->velocity().SqrMagnitude() > 0))
                    done = false;
            if (done) break;
        }
        return clock.now - start;
    }
};

} // namespace NavigationTesting
