#pragma once
// Tweens of widgets: an image's fill amount, the alpha of a canvas group or of a graphic's colour, a
// graphic's whole colour, a slider's value and a scroll view's normalised position. The widget is the
// tween's target, so Tweens::Kill(widget) finds these tweens and they stop quietly once the widget is
// destroyed. A null widget makes no tween and returns an inert handle. Values are kept in range by the
// widgets themselves (fill and scroll position in [0, 1], the slider in its range); a slider raises
// onValueChanged as the value moves.
#include "engine/math/Vector.h"
#include "engine/tweens/Tween.h"

namespace Engine {

class CanvasGroup;
class Graphic;
class Image;
class ScrollRect;
class Slider;

namespace Tweens {

Tween FillAmount(Image* image, float endFillAmount, float duration);
Tween Fade(CanvasGroup* group, float endAlpha, float duration);
// The alpha of the graphic's colour; red, green and blue stay as they are.
Tween Fade(Graphic* graphic, float endAlpha, float duration);
// All four channels of the graphic's colour.
Tween Tint(Graphic* graphic, Color endColor, float duration);
Tween SliderValue(Slider* slider, float endValue, float duration);
Tween NormalizedPosition(ScrollRect* scroll, Vector2 endPosition, float duration);

} // namespace Tweens
} // namespace Engine
