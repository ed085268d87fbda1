#pragma once
// A clean engine with one object to tween, and a float to tween through a getter and a setter.
#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tweens/Tweens.h"

#include <cmath>

namespace TweenTests {

class TweenFixture : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        object = Engine::GameObject::Create("Tweened");
        t = object->transform();
    }

    Engine::Tween FloatTo(float end, float duration) {
        return Engine::Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }

    // Frames of a quarter second: tween times fall exactly on frame boundaries.
    void Quarters(int count) { Frames(count, 0.25); }

    Engine::GameObject* object = nullptr;
    Engine::Transform* t = nullptr;
    float value = 0;
};

inline void ExpectNear(Engine::Vector3 actual, Engine::Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Angle in degrees between two rotations.
inline float AngleBetween(Engine::Quaternion a, Engine::Quaternion b) {
    return Engine::Quaternion::Angle(a, b);
}

} // namespace TweenTests
