#pragma once
// Looping cosmetic animations of buttons and of the world prop of a spawnable ad reward. Each starts before
// its component's first frame and, when the component is destroyed, kills every tween of its own transform.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace Ostrel::Animation {

// A rotation shake, yoyo for ever.
class UIButtonShakeAnimation : public Engine::Component {
public:
    // Editor-set.
    float shakeRotationDuration = 1;
    Engine::Vector3 finalRotation; // strength per axis
    int shakeVibrato = 10;
    float shakeRandomness = 90;
    bool shakeFadeOut = true;

    UIButtonShakeAnimation() { SetReceivesUpdates(false); }
    void Start() override;
    void OnDestroy() override;
};

// A shine that slides to a local end position, restarting for ever.
class UIButtonShineEffectAnimation : public Engine::Component {
public:
    // Editor-set.
    Engine::Vector3 finalPosition;
    float moveDuration = 1;

    UIButtonShineEffectAnimation() { SetReceivesUpdates(false); }
    void Start() override;
    void OnDestroy() override;
};

// Hovers up and down and spins about the vertical axis.
class SpawnableAdRewardPropAnimation : public Engine::Component {
public:
    // Editor-set.
    float hoverHeight = 0.5f;
    float hoverDuration = 1;
    float spinSpeed = 90; // degrees per second

    SpawnableAdRewardPropAnimation() { SetReceivesUpdates(false); }
    void Start() override;
    void OnDestroy() override;
};

} // namespace Ostrel::Animation
