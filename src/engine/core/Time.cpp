/*
 * Advances the clocks once per frame from a real-time source. BeginFrame takes the time since the
 * previous reading and derives the real, unscaled and scaled clocks from it. The fixed clock moves
 * apart from these, by one constant step at each EndFixedStep.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>

namespace Engine {

std::function<DateTime()>& Time::LocalClock() {
    static std::function<DateTime()> clock;
    return clock;
}
std::function<double()>& Time::RealClock() {
    static std::function<double()> clock;
    return clock;
}

DateTime Time::Now() {
    auto& c = LocalClock();
    return c ? c() : DateTime::SystemNow();
}
void Time::SetLocalClock(std::function<DateTime()> clock) { LocalClock() = std::move(clock); }
void Time::SetRealClock(std::function<double()> clock) {
    RealClock() = std::move(clock);
    s_lastReal = ReadRealClock(); // the next frame's delta counts from now
}

double Time::ReadRealClock() {
    auto& c = RealClock();
    if (c) return c();
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    return duration<double>(steady_clock::now() - start).count();
}

void Time::BeginFrame() {
    double real = ReadRealClock();
    // With no earlier reading (-1) the delta is 0, and a source that runs backwards also gives 0.
    double delta = s_lastReal < 0 ? 0.0 : std::max(0.0, real - s_lastReal);
    s_lastReal = real;
    s_realTime += delta;
    // A 2 s stall at time scale 0.5 adds 2 to real time, 1/3 to unscaled time and 1/6 to game
    // time.
    double capped = std::min(delta, static_cast<double>(kMaximumDeltaTime));
    s_unscaledDeltaTime = static_cast<float>(capped);
    s_unscaledTime += capped;
    s_deltaTime = static_cast<float>(capped * s_timeScale);
    s_gameTime += capped * s_timeScale;
    ++s_frameCount;
}

void Time::BeginFixedStep() { s_inFixedStep = true; }
void Time::EndFixedStep() {
    s_inFixedStep = false;
    s_fixedTime += kFixedDeltaTime;
}

void Time::Reset() {
    s_gameTime = s_fixedTime = s_unscaledTime = s_realTime = 0;
    s_lastReal = -1;
    s_deltaTime = s_unscaledDeltaTime = 0;
    s_timeScale = 1;
    s_frameCount = 0;
    s_inFixedStep = false;
    LocalClock() = nullptr;
    RealClock() = nullptr;
}

} // namespace Engine
