#pragma once
// The small icon moves that machines, spawners and bins share: showing an icon, tweening a fill, pulsing and
// fading. Every tween targets its image, so killing the image's tweens stops them.
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
class Image;
} // namespace Engine

namespace Ostrel::MachineIcons {

void Show(Engine::Image* image, bool shown);
void Show(Engine::GameObject* object, bool shown);
// Tweens the fill to `amount` over `seconds`.
void TweenFill(Engine::Image* image, float amount, float seconds);
// Kills the image's tweens and those of its transform, completing them.
void KillTweens(Engine::Image* image);
// Scales the image to `scale` and back; `halfCycles` -1 pulses without end.
void Pulse(Engine::Image* image, float scale, float seconds, int halfCycles);
void ScaleTo(Engine::Image* image, float scale, float seconds);
// Tweens the colour's alpha to `alpha` over `seconds`.
void Fade(Engine::Image* image, float alpha, float seconds);

} // namespace Ostrel::MachineIcons
