/*
 * Samples a prop's height and turn frame by frame while the animation runs, then removes the
 * component and checks that the prop stays put.
 */
#include "UI/UIAnimations.h"

#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"

namespace UiGameTests {
namespace {

using Ostrel::Animation::SpawnableAdRewardPropAnimation;

using UIAnimationsTest = TestSupport::EngineFixture;

TEST_F(UIAnimationsTest, TheRewardPropHoversAboveItsStartHeightAndTurnsOnceEveryFourSeconds) {
    Engine::GameObject* prop = Engine::GameObject::Create("Prop");
    prop->transform()->SetPosition({0, 2, 0});
    auto* animation = prop->AddComponent<SpawnableAdRewardPropAnimation>();
    // Both start outside the expected range, so the first sample replaces them.
    float low = 100, high = -100;
    // At 60 frames a second this is 4 s, one full turn.
    for (int i = 0; i < 240; ++i) {
        Frame();
        low = std::min(low, prop->transform()->position().y);
        high = std::max(high, prop->transform()->position().y);
        if (i == 119) EXPECT_NEAR(prop->transform()->eulerAngles().y, 180, 3.0f); // half way round at 2 s
    }
    EXPECT_NEAR(low, 2, 0.01f);
    EXPECT_NEAR(high, 2.5f, 0.01f);

    // Removes only the component, so the prop remains to be measured.
    Engine::Object::Destroy(animation);
    Frame();
    const Engine::Vector3 stopped = prop->transform()->position();
    Frames(30);
    EXPECT_EQ(prop->transform()->position(), stopped);
}

} // namespace
} // namespace UiGameTests
