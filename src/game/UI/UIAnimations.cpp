/*
 * Starts endless tweens on the component's own transform in Start and kills them in OnDestroy. A
 * loop count of -1 means the tweens never finish by themselves, so the kill is what ends them
 * before their target goes away.
 */
#include "UI/UIAnimations.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/tweens/Tweens.h"

namespace Ostrel::Animation {

// finalRotation is passed as the strength of the shake, not as an angle to end on. The duration is
// that of one loop.
void UIButtonShakeAnimation::Start() {
    Engine::Tweens::ShakeRotation(transform(), shakeRotationDuration, finalRotation, shakeVibrato,
                                  shakeRandomness, shakeFadeOut)
        .SetLoops(-1, Engine::LoopType::Yoyo)
        .SetEase(Engine::Ease::InOutElastic);
}

void UIButtonShakeAnimation::OnDestroy() {
    Engine::Tweens::Kill(transform());
}

void UIButtonShineEffectAnimation::Start() {
    // Restart jumps back to the position the transform had at Start, so the shine crosses in one
    // direction only.
    Engine::Tweens::LocalMove(transform(), finalPosition, moveDuration)
        .SetLoops(-1, Engine::LoopType::Restart)
        .SetEase(Engine::Ease::InFlash);
}

void UIButtonShineEffectAnimation::OnDestroy() {
    Engine::Tweens::Kill(transform());
}

void SpawnableAdRewardPropAnimation::Start() {
    Engine::Transform* self = transform();
    // The height at Start is the lowest point: from y = 2 with a hoverHeight of 0.5 the prop rises
    // to 2.5 and returns by the yoyo.
    Engine::Tweens::MoveY(self, self->position().y + hoverHeight, hoverDuration)
        .SetLoops(-1, Engine::LoopType::Yoyo)
        .SetEase(Engine::Ease::InOutSine);
    // A full turn at spinSpeed degrees a second (4 s at 90).
    const float turnSeconds = spinSpeed > 0 ? 360.0f / spinSpeed : 0.0f;
    // A turn ends at the angle it began with, so the restart shows no jump, and linear easing
    // keeps the speed even across it. A spinSpeed of zero or less gives a duration of 0 instead of
    // a division by zero or a negative time.
    Engine::Tweens::Rotate(self, {0, 360, 0}, turnSeconds, Engine::RotateMode::FullWay)
        .SetLoops(-1, Engine::LoopType::Restart)
        .SetEase(Engine::Ease::Linear);
}

void SpawnableAdRewardPropAnimation::OnDestroy() {
    Engine::Tweens::Kill(transform());
}

namespace {
const auto g_shake = Engine::TypeRegistry::Component<UIButtonShakeAnimation>("UIButtonShakeAnimation")
                         .Field("shakeRotationDuration", &UIButtonShakeAnimation::shakeRotationDuration)
                         .Field("finalRotation", &UIButtonShakeAnimation::finalRotation)
                         .Field("shakeVibrato", &UIButtonShakeAnimation::shakeVibrato)
                         .Field("shakeRandomness", &UIButtonShakeAnimation::shakeRandomness)
                         .Field("shakeFadeOut", &UIButtonShakeAnimation::shakeFadeOut);
// Both values are editor data, so one class can serve buttons of different widths.
const auto g_shine =
    Engine::TypeRegistry::Component<UIButtonShineEffectAnimation>("UIButtonShineEffectAnimation")
        .Field("finalPosition", &UIButtonShineEffectAnimation::finalPosition)
        .Field("moveDuration", &UIButtonShineEffectAnimation::moveDuration);
const auto g_prop =
    Engine::TypeRegistry::Component<SpawnableAdRewardPropAnimation>("SpawnableAdRewardPropAnimation")
        .Field("hoverHeight", &SpawnableAdRewardPropAnimation::hoverHeight)
        .Field("hoverDuration", &SpawnableAdRewardPropAnimation::hoverDuration)
        .Field("spinSpeed", &SpawnableAdRewardPropAnimation::spinSpeed);
} // namespace

} // namespace Ostrel::Animation
