/*
 * Computes the progress of a tween from its normalised time with one closed formula per curve.
 * Evaluate selects the formula and hands bounce, elastic phase and flash work to the helpers above
 * it. No state is kept, so equal arguments give equal results. The overshoot argument changes
 * meaning with the curve family, as the header lists.
 */
#include "engine/tweens/Ease.h"

#include <cmath>

namespace Engine::Easing {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi / 2;
constexpr float kTwoPi = kPi * 2;

// Four parabolas of equal curvature (7.5625 is 2.75 squared), with t shifted to the lowest point
// of the arc it falls in. For t = 0.5 the second arc applies: 0.5 - 0.5455 = -0.0455, which gives
// 0.0156 + 0.75 = 0.7656.
float OutBounce(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
float InBounce(float t) {
    // Mirrors OutBounce in both time and value.
    return 1 - OutBounce(1 - t);
}

// Elastic with amplitude a and period p (Penner): below an amplitude of 1 the curve uses 1 and a quarter
// period phase, otherwise the phase that makes the curve pass through its ends.
float ElasticPhase(float& a, float p) {
    // The amplitude is a reference, so the caller's own multiplier is raised to 1 as well. This
    // also keeps 1 / a within the range asin accepts.
    if (a < 1) {
        a = 1;
        return p / 4;
    }
    return p / kTwoPi * std::asin(1 / a);
}

float Quad(float f) {
    return f * f;
}
float InOutQuad(float f) {
    return f < 0.5f ? 2 * f * f : 1 - 2 * (1 - f) * (1 - f);
}

// Flash curves: see the header. `shape` is the rising shape within one step.
float FlashCurve(float t, float flashes, float (*shape)(float)) {
    // Written as a negated test so that zero, negative and NaN counts all become one step.
    if (!(flashes > 0)) flashes = 1;
    float u = t * flashes;
    int step = static_cast<int>(std::ceil(u)) - 1; // 0-based; a step owns its end instant
    // At t = 0 the line above gives -1.
    if (step < 0) step = 0;
    float f = u - static_cast<float>(step);
    // With 4 flashes and t = 0.3, u is 1.2, step is 1 and f is 0.2, so the value is falling and
    // shape(0.8) is returned.
    return step % 2 == 0 ? shape(f) : shape(1 - f);
}

} // namespace

float Evaluate(Ease ease, float t, float overshoot, float period) {
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * kHalfPi);
    case Ease::OutSine:
        return std::sin(t * kHalfPi);
    case Ease::InOutSine:
        return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return -t * (t - 2);
    case Ease::InOutQuad:
        return InOutQuad(t);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        float s = t - 1;
        return s * s * s + 1;
    }
    case Ease::InOutCubic: {
        // The in-out power curves share this pattern: s runs from 0 to 2, and the second half is
        // shifted to run from -1 to 0. For t = 0.75, s becomes -0.5 and the result is 0.5 *
        // (-0.125 + 2) = 0.9375.
        float s = t * 2;
        if (s < 1) return 0.5f * s * s * s;
        s -= 2;
        return 0.5f * (s * s * s + 2);
    }
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart: {
        float s = t - 1;
        return -(s * s * s * s - 1);
    }
    case Ease::InOutQuart: {
        float s = t * 2;
        if (s < 1) return 0.5f * s * s * s * s;
        s -= 2;
        return -0.5f * (s * s * s * s - 2);
    }
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint: {
        float s = t - 1;
        return s * s * s * s * s + 1;
    }
    case Ease::InOutQuint: {
        float s = t * 2;
        if (s < 1) return 0.5f * s * s * s * s * s;
        s -= 2;
        return 0.5f * (s * s * s * s * s + 2);
    }
    case Ease::InExpo:
        // The power is about 0.001 at t = 0, so the exact 0 is returned separately; OutExpo does
        // the same for its end.
        return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
    case Ease::OutExpo:
        return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo: {
        if (t == 0) return 0;
        if (t == 1) return 1;
        float s = t * 2;
        if (s < 1) return 0.5f * std::pow(2.0f, 10 * (s - 1));
        return 0.5f * (2 - std::pow(2.0f, -10 * (s - 1)));
    }
    case Ease::InCirc:
        // The circular curves need t within [0, 1]; beyond 1 the root here would be taken of a
        // negative number.
        return -(std::sqrt(1 - t * t) - 1);
    case Ease::OutCirc: {
        float s = t - 1;
        return std::sqrt(1 - s * s);
    }
    case Ease::InOutCirc: {
        float s = t * 2;
        if (s < 1) return -0.5f * (std::sqrt(1 - s * s) - 1);
        s -= 2;
        return 0.5f * (std::sqrt(1 - s * s) + 1);
    }
    case Ease::InElastic: {
        // The ends are returned exactly, without rounding from the sine and power terms.
        if (t == 0) return 0;
        if (t == 1) return 1;
        float p = period == 0 ? 0.3f : period, a = overshoot;
        float s = ElasticPhase(a, p);
        float u = t - 1;
        return -(a * std::pow(2.0f, 10 * u) * std::sin((u - s) * kTwoPi / p));
    }
    case Ease::OutElastic: {
        if (t == 0) return 0;
        if (t == 1) return 1;
        float p = period == 0 ? 0.3f : period, a = overshoot;
        float s = ElasticPhase(a, p);
        return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * kTwoPi / p) + 1;
    }
    case Ease::InOutElastic: {
        if (t == 0) return 0;
        float u = t * 2;
        if (u == 2) return 1;
        float p = period == 0 ? 0.3f * 1.5f : period, a = overshoot;
        float s = ElasticPhase(a, p);
        // Now u runs from -1 to 1 with the middle of the tween at 0, where the growing half hands
        // over to the fading one.
        u -= 1;
        if (u < 0) return -0.5f * (a * std::pow(2.0f, 10 * u) * std::sin((u - s) * kTwoPi / p));
        return a * std::pow(2.0f, -10 * u) * std::sin((u - s) * kTwoPi / p) * 0.5f + 1;
    }
    case Ease::InBack: {
        float s = overshoot;
        // Negative while t is below s / (s + 1), about 0.63 for the default overshoot.
        return t * t * ((s + 1) * t - s);
    }
    case Ease::OutBack: {
        float s = overshoot, u = t - 1;
        return u * u * ((s + 1) * u + s) + 1;
    }
    case Ease::InOutBack: {
        // Each half is drawn at half height, so the overshoot is enlarged to compensate. The
        // default becomes about 2.595, which overshoots a half by 20%, or 10% of the whole range,
        // the same as InBack.
        float s = overshoot * 1.525f, u = t * 2;
        if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
        u -= 2;
        return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
    case Ease::InBounce:
        return InBounce(t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? InBounce(t * 2) * 0.5f : OutBounce(t * 2 - 1) * 0.5f + 0.5f;
    case Ease::Flash:
        return FlashCurve(t, overshoot, [](float f) { return f; });
    case Ease::InFlash:
        return FlashCurve(t, overshoot, Quad);
    case Ease::OutFlash:
        return FlashCurve(t, overshoot, [](float f) { return 1 - (1 - f) * (1 - f); });
    case Ease::InOutFlash:
        return FlashCurve(t, overshoot, InOutQuad);
    }
    // Reached for a value outside the enumerators, which then behaves as Linear.
    return t;
}

} // namespace Engine::Easing
