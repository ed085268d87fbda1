/*
 * Thin helpers over the tween library that accept a null image or object and then do nothing, so
 * callers can pass an unset reference straight in. Fill and alpha tweens are tagged with the image
 * while scale tweens run on its transform, which is why KillTweens addresses both.
 */
#include "Machines/MachineIcons.h"

#include "engine/core/GameObject.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Image.h"

namespace Ostrel::MachineIcons {

void Show(Engine::Image* image, bool shown) {
    if (image) Show(image->gameObject(), shown);
}

void Show(Engine::GameObject* object, bool shown) {
    // The state check skips SetActive when nothing would change.
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

void TweenFill(Engine::Image* image, float amount, float seconds) {
    if (!image) return;
    Engine::Tweens::To(
        image, [](Engine::Image& i) { return i.fillAmount(); },
        [](Engine::Image& i, float v) { i.SetFillAmount(v); }, amount, seconds)
        .SetTarget(image);
}

void KillTweens(Engine::Image* image) {
    if (!image) return;
    Engine::Tweens::Kill(image, true);
    Engine::Tweens::Kill(image->transform(), true);
}

void Pulse(Engine::Image* image, float scale, float seconds, int halfCycles) {
    if (!image) return;
    // A half cycle is one way, so 2 ends at the starting size and an odd count ends at `scale`.
    Engine::Tweens::Scale(image->transform(), scale, seconds).SetLoops(halfCycles, Engine::LoopType::Yoyo);
}

void ScaleTo(Engine::Image* image, float scale, float seconds) {
    if (image) Engine::Tweens::Scale(image->transform(), scale, seconds);
}

void Fade(Engine::Image* image, float alpha, float seconds) {
    if (!image) return;
    Engine::Tweens::To(
        image, [](Engine::Image& i) { return i.color.a; }, [](Engine::Image& i, float v) { i.color.a = v; },
        alpha, seconds)
        .SetTarget(image);
}

} // namespace Ostrel::MachineIcons
