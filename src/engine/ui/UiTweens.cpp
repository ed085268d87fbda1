/*
 * Each function builds one tween by handing To the widget, a getter, a setter, an end value and a
 * duration. The lambdas capture nothing and receive the widget as an argument, so the target
 * passed to To is the only link to it. Fill, slider and scroll values go through the widgets'
 * setters, while alpha and colour are written straight to fields.
 */
#include "engine/ui/UiTweens.h"

#include "engine/tweens/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

namespace Engine::Tweens {

Tween FillAmount(Image* image, float endFillAmount, float duration) {
    return To(
        image, [](Image& i) { return i.fillAmount(); }, [](Image& i, float v) { i.SetFillAmount(v); },
        endFillAmount, duration);
}

Tween Fade(CanvasGroup* group, float endAlpha, float duration) {
    return To(
        group, [](CanvasGroup& g) { return g.alpha; }, [](CanvasGroup& g, float a) { g.alpha = a; }, endAlpha,
        duration);
}

Tween Fade(Graphic* graphic, float endAlpha, float duration) {
    return To(
        graphic, [](Graphic& g) { return g.color.a; }, [](Graphic& g, float a) { g.color.a = a; }, endAlpha,
        duration);
}

// Writes alpha along with the other channels, so a Fade on the same graphic at the same time
// competes with it: the later write in a frame wins.
Tween Tint(Graphic* graphic, Color endColor, float duration) {
    return To(
        graphic, [](Graphic& g) { return g.color; }, [](Graphic& g, Color c) { g.color = c; }, endColor,
        duration);
}

Tween SliderValue(Slider* slider, float endValue, float duration) {
    return To(
        slider, [](Slider& s) { return s.value(); }, [](Slider& s, float v) { s.SetValue(v); }, endValue,
        duration);
}

Tween NormalizedPosition(ScrollRect* scroll, Vector2 endPosition, float duration) {
    return To(
        scroll, [](ScrollRect& s) { return s.normalizedPosition(); },
        [](ScrollRect& s, Vector2 p) { s.SetNormalizedPosition(p); }, endPosition, duration);
}

} // namespace Engine::Tweens
