#pragma once
// Easing curves: map a tween's normalised time t in [0, 1] to its progress (0 at the start, 1 at the end;
// Back and Elastic overshoot). The classic curves follow Robert Penner's published formulas.
#include <cstdint>

namespace Engine {

enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

namespace Easing {
// The default of every tween (sequences play their timeline Linear).
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// Back: the overshoot; Elastic: the amplitude; Flash: the number of flashes.
inline constexpr float kDefaultOvershoot = 1.70158f;
// Elastic: the period (0 picks 0.3, or 0.45 for InOutElastic).
inline constexpr float kDefaultPeriod = 0.0f;

// Progress at normalised time t.
//
// Flash curves: the duration is split into `overshoot` equal steps (the last may be partial); odd steps
// rise from the start value to the end value, even steps fall back, so an even count ends on the start
// and an odd one on the end. Within a step the shape is linear (Flash), quad-in (InFlash), quad-out
// (OutFlash) or quad-in-out (InOutFlash). The period does not change the Flash curves.
float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = kDefaultPeriod);
} // namespace Easing

} // namespace Engine
