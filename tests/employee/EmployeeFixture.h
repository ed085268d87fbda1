#pragma once
// The save system of a running game, a walkable floor, the routine throttle, the four registries, a camera
// visit queue that the test plays by hand, and helpers to build employees the way the café has them
// (navigation agent, animator, movement, animation and the kind on one object).
#include "economy/CafeWorld.h"
#include "support/EngineFixture.h"

#include "Employee/CarrierManager.h"
#include "Employee/CdDelivererManager.h"
#include "Employee/CleanerManager.h"
#include "Employee/EmployeeAnimation.h"
#include "Employee/EmployeeAnimationKeys.h"
#include "Employee/EmployeeBase.h"
#include "Employee/EmployeeConfig.h"
#include "Employee/EmployeeMovement.h"
#include "Employee/RepairerManager.h"
#include "Utils/RoutineManager.h"
#include "Zone/ICameraFocusQueue.h"

#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/visuals/Animator.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace EmployeeTests {

// Camera visits as the employees queue them; the test plays them.
class FakeCameraQueue : public Engine::Component, public Ostrel::ICameraFocusQueue {
public:
    struct Visit {
        Engine::Ref<Engine::Transform> target;
        float focusTime = 0;
        std::function<void()> onFocus;
        std::function<void()> onFocusComplete;
    };
    std::vector<Visit> visits;

    void AddToFocusList(Engine::Transform* target, float focusTime, std::function<bool()>,
                        std::function<void()> onFocus, std::function<void()> onFocusComplete) override {
        visits.push_back({target, focusTime, std::move(onFocus), std::move(onFocusComplete)});
    }
    // Arrives at visit i, then ends it.
    void Play(size_t i) {
        if (visits[i].onFocus) visits[i].onFocus();
        if (visits[i].onFocusComplete) visits[i].onFocusComplete();
    }
};

class EmployeeFixture : public TestSupport::EngineFixture, public EconomyTests::CafeWorld {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        OpenCafe(*this);
        CreateObject("Floor")->AddComponent<Engine::NavMeshSurface>()->size = {60, 60};
        routines = CreateObject("Routine Manager")->AddComponent<Ostrel::RoutineManager>();
        Engine::GameObject* registries = CreateObject("Registries");
        carriers = registries->AddComponent<Ostrel::CarrierManager>();
        discs = registries->AddComponent<Ostrel::CdDelivererManager>();
        cleaners = registries->AddComponent<Ostrel::CleanerManager>();
        repairers = registries->AddComponent<Ostrel::RepairerManager>();
        Frame();
    }
    void TearDown() override {
        Ostrel::ICameraFocusQueue::SetInstance(nullptr);
        CloseCafe();
        EngineFixture::TearDown();
    }

    FakeCameraQueue* MakeCamera() {
        auto* camera = CreateObject("Main Camera")->AddComponent<FakeCameraQueue>();
        Ostrel::ICameraFocusQueue::SetInstance(camera);
        return camera;
    }

    // An employee of kind K at `position`; `setup` fills editor fields before it wakes.
    template <class K>
    K* MakeEmployee(const std::string& name, Engine::Vector3 position, Ostrel::EmployeeConfig* config,
                    const std::function<void(K&)>& setup = {}) {
        Engine::GameObject* go = CreateObject(name, position);
        go->SetActive(false);
        go->AddComponent<Engine::NavMeshAgent>();
        auto* animator = go->AddComponent<Engine::Animator>();
        go->AddComponent<Ostrel::EmployeeMovement>();
        go->AddComponent<Ostrel::EmployeeAnimation>()->animator = animator;
        K* employee = go->AddComponent<K>();
        employee->EmployeeConfig = config;
        if (setup) setup(*employee);
        go->SetActive(true);
        return employee;
    }

    static Engine::Animator* AnimatorOf(Ostrel::EmployeeBase* e) {
        return e->GetComponent<Engine::Animator>();
    }
    static Engine::NavMeshAgent* AgentOf(Ostrel::EmployeeBase* e) {
        return e->GetComponent<Engine::NavMeshAgent>();
    }
    static float MoveSpeedOf(Ostrel::EmployeeBase* e) {
        return AnimatorOf(e)->GetFloat(Ostrel::EmployeeAnimationKeys::MoveSpeed);
    }

    Ostrel::RoutineManager* routines = nullptr;
    Ostrel::CarrierManager* carriers = nullptr;
    Ostrel::CdDelivererManager* discs = nullptr;
    Ostrel::CleanerManager* cleaners = nullptr;
    Ostrel::RepairerManager* repairers = nullptr;
};

} // namespace EmployeeTests
