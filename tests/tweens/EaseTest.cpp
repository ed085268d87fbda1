#include "engine/tweens/Ease.h"

#include <gtest/gtest.h>

#include <array>

using namespace Engine;

namespace {

struct EaseSamples {
    Ease ease;
    std::array<float, 3> at; // progress at t = 0.15, 0.4, 0.65
};
constexpr std::array<float, 3> kTimes = {0.15f, 0.4f, 0.65f};

// Values of Robert Penner's equations, computed from their original (t, b, c, d) form with b = 0, c = 1,
// d = 1; Back with overshoot 1.70158, Elastic with amplitude 1.70158 and the default period.
const EaseSamples kPenner[] = {
    {Ease::Linear, {0.1500000f, 0.4000000f, 0.6500000f}},
    {Ease::InSine, {0.0276301f, 0.1909830f, 0.4775014f}},
    {Ease::OutSine, {0.2334454f, 0.5877853f, 0.8526402f}},
    {Ease::InOutSine, {0.0544967f, 0.3454915f, 0.7269952f}},
    {Ease::InQuad, {0.0225000f, 0.1600000f, 0.4225000f}},
    {Ease::OutQuad, {0.2775000f, 0.6400000f, 0.8775000f}},
    {Ease::InOutQuad, {0.0450000f, 0.3200000f, 0.7550000f}},
    {Ease::InCubic, {0.0033750f, 0.0640000f, 0.2746250f}},
    {Ease::OutCubic, {0.3858750f, 0.7840000f, 0.9571250f}},
    {Ease::InOutCubic, {0.0135000f, 0.2560000f, 0.8285000f}},
    {Ease::InQuart, {0.0005062f, 0.0256000f, 0.1785063f}},
    {Ease::OutQuart, {0.4779938f, 0.8704000f, 0.9849938f}},
    {Ease::InOutQuart, {0.0040500f, 0.2048000f, 0.8799500f}},
    {Ease::InQuint, {0.0000759f, 0.0102400f, 0.1160291f}},
    {Ease::OutQuint, {0.5562947f, 0.9222400f, 0.9947478f}},
    {Ease::InOutQuint, {0.0012150f, 0.1638400f, 0.9159650f}},
    {Ease::InExpo, {0.0027621f, 0.0156250f, 0.0883883f}},
    {Ease::OutExpo, {0.6464466f, 0.9375000f, 0.9889515f}},
    {Ease::InOutExpo, {0.0039062f, 0.1250000f, 0.9375000f}},
    {Ease::InCirc, {0.0113140f, 0.0834849f, 0.2400658f}},
    {Ease::OutCirc, {0.5267827f, 0.8000000f, 0.9367497f}},
    {Ease::InOutCirc, {0.0230304f, 0.2000000f, 0.8570714f}},
    {Ease::InElastic, {-0.0019122f, 0.0156250f, 0.1495778f}},
    {Ease::OutElastic, {1.3535534f, 1.1057675f, 1.0076487f}},
    {Ease::InOutElastic, {-0.0055100f, -0.0586031f, 0.9567325f}},
    {Ease::InBack, {-0.0291677f, -0.0993517f, 0.0230039f}},
    {Ease::OutBack, {0.5702837f, 1.0290275f, 1.0926133f}},
    {Ease::InOutBack, {-0.0682396f, 0.0899258f, 1.0192258f}},
    {Ease::InBounce, {0.0548438f, 0.2275000f, 0.0735938f}},
    {Ease::OutBounce, {0.1701562f, 0.9100000f, 0.8326563f}},
    {Ease::InOutBounce, {0.0346875f, 0.3487500f, 0.8403125f}},
};

// Elastic with amplitude 1 (Penner's own default: the amplitude is raised to the change).
const EaseSamples kElasticAmplitudeOne[] = {
    {Ease::InElastic, {0.0013811f, 0.0156250f, 0.0441942f}},
    {Ease::OutElastic, {1.3535534f, 1.0312500f, 0.9944757f}},
    {Ease::InOutElastic, {-0.0036707f, -0.1174616f, 1.0312500f}},
};

TEST(EaseTest, CurvesMatchThePublishedFormulas) {
    for (const auto& s : kPenner)
        for (size_t i = 0; i < kTimes.size(); ++i)
            EXPECT_NEAR(Easing::Evaluate(s.ease, kTimes[i]), s.at[i], 2e-6f)
                << "ease " << static_cast<int>(s.ease) << " at t=" << kTimes[i];
}

TEST(EaseTest, ElasticAmplitudeBelowOneBehavesAsOne) {
    for (const auto& s : kElasticAmplitudeOne)
        for (size_t i = 0; i < kTimes.size(); ++i) {
            EXPECT_NEAR(Easing::Evaluate(s.ease, kTimes[i], 1.0f), s.at[i], 2e-6f)
                << "ease " << static_cast<int>(s.ease) << " at t=" << kTimes[i];
            EXPECT_NEAR(Easing::Evaluate(s.ease, kTimes[i], 0.5f), s.at[i], 2e-6f);
        }
}

TEST(EaseTest, EveryClassicCurveStartsAtZeroAndEndsAtOne) {
    for (const auto& s : kPenner) {
        EXPECT_NEAR(Easing::Evaluate(s.ease, 0.0f), 0.0f, 1e-6f) << static_cast<int>(s.ease);
        EXPECT_NEAR(Easing::Evaluate(s.ease, 1.0f), 1.0f, 1e-6f) << static_cast<int>(s.ease);
    }
}

TEST(EaseTest, BackOvershootIsTheSecondParameter) {
    // InBack with s = 0 is a plain cubic.
    EXPECT_NEAR(Easing::Evaluate(Ease::InBack, 0.5f, 0.0f), 0.125f, 1e-6f);
}

struct FlashSample {
    Ease ease;
    float flashes, t, expected;
};
// Steps rise and fall in turn: two flashes go up and back down; the shape within a step follows the name.
const FlashSample kFlash[] = {
    {Ease::Flash, 2, 0.25f, 0.5f},
    {Ease::Flash, 2, 0.5f, 1.0f},
    {Ease::Flash, 2, 0.75f, 0.5f},
    {Ease::Flash, 2, 1.0f, 0.0f}, // an even count ends on the start
    {Ease::Flash, 3, 1.0f, 1.0f}, // an odd count ends on the end
    {Ease::InFlash, 2, 0.25f, 0.25f},
    {Ease::InFlash, 2, 0.75f, 0.25f},
    {Ease::OutFlash, 2, 0.25f, 0.75f},
    {Ease::OutFlash, 2, 0.75f, 0.75f},
    {Ease::InOutFlash, 2, 0.125f, 0.125f},
    {Ease::InOutFlash, 2, 0.375f, 0.875f},
    // The default count (1.70158): one rise, then a partial fall to 0.29842 (quad-in: 0.29842^2).
    {Ease::Flash, Easing::kDefaultOvershoot, 1.0f, 0.29842f},
    {Ease::InFlash, Easing::kDefaultOvershoot, 1.0f, 0.0890545f},
    {Ease::InFlash, Easing::kDefaultOvershoot, 0.0f, 0.0f},
};

TEST(EaseTest, FlashCurvesRiseAndFallStepByStep) {
    for (const auto& s : kFlash)
        EXPECT_NEAR(Easing::Evaluate(s.ease, s.t, s.flashes), s.expected, 2e-5f)
            << "ease " << static_cast<int>(s.ease) << " flashes " << s.flashes << " t=" << s.t;
}

} // namespace
