#pragma once
// A clean engine with helpers that build collider objects and record the physics calls they receive.
#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace PhysicsTests {

// Writes "<own object> <enter|stay|exit> <other object>" for triggers and "... hit-enter ..." for collisions.
class Recorder : public Engine::Component {
public:
    std::vector<std::string>* log = nullptr;
    std::function<void(Engine::Collider&)> onTriggerEnter;
    std::function<void(const Engine::Collision&)> onCollisionEnter;
    std::vector<Engine::Collision> collisions; // every collision call, in order

    void OnTriggerEnter(Engine::Collider& other) override {
        Write("enter", other);
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerStay(Engine::Collider& other) override { Write("stay", other); }
    void OnTriggerExit(Engine::Collider& other) override { Write("exit", other); }
    void OnCollisionEnter(const Engine::Collision& c) override {
        Write("hit-enter", *c.collider);
        collisions.push_back(c);
        if (onCollisionEnter) onCollisionEnter(c);
    }
    void OnCollisionStay(const Engine::Collision& c) override {
        Write("hit-stay", *c.collider);
        collisions.push_back(c);
    }
    void OnCollisionExit(const Engine::Collision& c) override { Write("hit-exit", *c.collider); }

private:
    void Write(const char* what, Engine::Collider& other) {
        if (log) log->push_back(gameObject()->name + " " + what + " " + other.gameObject()->name);
    }
};

// How many times a line was recorded.
inline long Count(const std::vector<std::string>& log, const std::string& line) {
    return std::count(log.begin(), log.end(), line);
}

class PhysicsTest : public TestSupport::EngineFixture {
public:
    // One frame that holds exactly one physics step.
    void FixedStep() { Frame(Engine::Time::kFixedDeltaTime); }
    void FixedSteps(int count) {
        for (int i = 0; i < count; ++i)
            FixedStep();
    }
    // An empty world again, within one test (for tables of cases).
    void ResetWorld() {
        Engine::Runtime::Get().Reset();
        Engine::Time::SetRealClock(clock.Source());
        events.clear();
    }
    // The recorded calls since the last call, and a fresh log.
    std::vector<std::string> Take() {
        auto out = std::move(events);
        events.clear();
        return out;
    }

    Engine::GameObject* Object(const std::string& name, Engine::Vector3 position) {
        auto* go = Engine::GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->AddComponent<Recorder>()->log = &events;
        return go;
    }
    Engine::GameObject* Box(const std::string& name, Engine::Vector3 position, Engine::Vector3 size,
                            bool trigger = false) {
        auto* go = Object(name, position);
        auto* box = go->AddComponent<Engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return go;
    }
    Engine::GameObject* Sphere(const std::string& name, Engine::Vector3 position, float radius,
                               bool trigger = false) {
        auto* go = Object(name, position);
        auto* sphere = go->AddComponent<Engine::SphereCollider>();
        sphere->SetRadius(radius);
        sphere->SetIsTrigger(trigger);
        return go;
    }
    static Recorder* RecorderOf(Engine::GameObject* go) { return go->GetComponent<Recorder>(); }

    std::vector<std::string> events;
};

} // namespace PhysicsTests
