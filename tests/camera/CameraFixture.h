#pragma once
// A main camera with the game's camera components and a player-like target, in a scene of their own, on the
// engine's virtual clock.
#include "support/EngineFixture.h"

#include "Camera/CameraFocus.h"
#include "Camera/CameraFollow.h"
#include "Camera/CameraManager.h"
#include "Camera/CustomerFollowCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/visuals/Camera.h"

#include <cmath>
#include <string>

namespace CameraTests {

constexpr double kFrame = 1.0 / 60.0;

// An object to own subscriptions to process-wide events, so that they end with the test.
class Listener : public Engine::Component {};

class CameraFixture : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = Engine::Runtime::Get().CreateScene("Cafe", 1);
        listener = Create("Listener")->AddComponent<Listener>();
    }

    Engine::GameObject* Create(const std::string& name, Engine::Vector3 position = {}) {
        Engine::GameObject* object = Engine::GameObject::CreateInScene(name, scene);
        object->transform()->SetPosition(position);
        return object;
    }

    // The main camera as the café carries it; `withFollow` false leaves out the follow camera.
    void MakeCamera(bool withFollow = true, bool withFocus = true) {
        target = Create("Player", {0, 0, 0})->transform();
        Engine::GameObject* object = Engine::GameObject::CreateInScene("Main Camera", scene);
        object->tag = "MainCamera";
        camera = object->AddComponent<Engine::Camera>();
        if (withFollow) {
            follow = object->AddComponent<Ostrel::CameraFollow>();
            follow->targetTransform = target;
        }
        if (withFocus) focus = object->AddComponent<Ostrel::CameraFocus>();
        customerCamera = object->AddComponent<Ostrel::CustomerFollowCamera>();
        manager = object->AddComponent<Ostrel::CameraManager>();
        // Components added one by one find their siblings when the last one is there.
        if (focus) focus->cameraFollow = follow;
        if (follow) follow->cameraFocus = focus;
        manager->cameraFollow = follow;
        manager->cameraFocus = focus;
    }

    Engine::Transform* cameraTransform() const { return camera->transform(); }

    static void ExpectNear(Engine::Vector3 actual, Engine::Vector3 expected, float tolerance = 1e-3f) {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
        EXPECT_NEAR(actual.z, expected.z, tolerance);
    }

    Engine::Scene* scene = nullptr;
    Listener* listener = nullptr;
    Engine::Transform* target = nullptr;
    Engine::Camera* camera = nullptr;
    Ostrel::CameraFollow* follow = nullptr;
    Ostrel::CameraFocus* focus = nullptr;
    Ostrel::CustomerFollowCamera* customerCamera = nullptr;
    Ostrel::CameraManager* manager = nullptr;
};

} // namespace CameraTests
