#pragma once
// The game's clocks. Game time is scaled and capped per frame; real time follows an injected clock (a virtual
// one in the headless host and tests, the steady clock on the desktop); the local date comes from an
// injectable clock too, so that tests can set the day.
#include "engine/core/DateTime.h"

#include <cstdint>
#include <functional>

namespace Engine {

class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    // Game time (scaled). Inside a fixed step, DeltaTime() is the fixed step.
    static float GameTime() { return static_cast<float>(s_gameTime); }
    static double GameTimeAsDouble() { return s_gameTime; }
    static float DeltaTime() { return s_inFixedStep ? kFixedDeltaTime : s_deltaTime; }
    static float FixedDeltaTime() { return kFixedDeltaTime; }
    static float FixedTime() { return static_cast<float>(s_fixedTime); }
    static float TimeScale() { return s_timeScale; }
    static void SetTimeScale(float scale) { s_timeScale = scale < 0 ? 0 : scale; }
    static float UnscaledTime() { return static_cast<float>(s_unscaledTime); }
    static float UnscaledDeltaTime() { return s_unscaledDeltaTime; }
    static double RealtimeSinceStartup() { return s_realTime; }
    static std::int64_t FrameCount() { return s_frameCount; }
    static bool InFixedStep() { return s_inFixedStep; }

    // The local date and time of the device.
    static DateTime Now();
    static void SetLocalClock(std::function<DateTime()> clock); // empty: the system clock

    // The real-time source, in seconds. Empty: the steady clock.
    static void SetRealClock(std::function<double()> clock);

    // Frame loop use only.
    static void BeginFrame();
    static void BeginFixedStep();
    static void EndFixedStep();
    static void Reset();

private:
    static double ReadRealClock();
    static inline double s_gameTime = 0, s_fixedTime = 0, s_unscaledTime = 0, s_realTime = 0, s_lastReal = -1;
    static inline float s_deltaTime = 0, s_unscaledDeltaTime = 0, s_timeScale = 1;
    static inline std::int64_t s_frameCount = 0;
    static inline bool s_inFixedStep = false;
    static std::function<DateTime()>& LocalClock();
    static std::function<double()>& RealClock();
};

// A clock the host or a test steps by hand.
class VirtualClock {
public:
    double now = 0;
    void Advance(double seconds) { now += seconds; }
    std::function<double()> Source() {
        return [this] { return now; };
    }
};

} // namespace Engine
