/*
 * Counts taps in atomics without a lock, sorting them by the switch and then by strength.
 */
#include "engine/services/Haptics.h"

#include "engine/core/Runtime.h"

#include <atomic>

namespace Engine {
namespace {

std::atomic<bool> g_enabled{true};
std::atomic<int> g_light{0}, g_medium{0}, g_suppressed{0};

// Hooks the reset into the runtime, so the switch and counts don't carry over from one run to the
// next.
const SystemRegistration g_reset(FramePhase::EndOfFrame, 1000, {}, &Haptics::ResetForTests);

} // namespace

void Haptics::SetEnabled(bool enabled) {
    g_enabled = enabled;
}
bool Haptics::IsEnabled() {
    return g_enabled;
}

void Haptics::Tap(HapticTap tap) {
    if (!g_enabled)
        ++g_suppressed;
    else if (tap == HapticTap::Light)
        ++g_light;
    else
        ++g_medium;
}

Haptics::Counts Haptics::TapCounts() {
    // Three separate reads, so taps arriving meanwhile may show in one count and not another.
    return {g_light, g_medium, g_suppressed};
}

void Haptics::ResetForTests() {
    g_enabled = true;
    g_light = g_medium = g_suppressed = 0;
}

} // namespace Engine
