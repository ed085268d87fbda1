#pragma once
// The haptics plug-in, as a local stand-in: light and medium taps and the global switch that lets them
// through. There is no motor to drive here, so a tap that gets through is counted; tests read the counts.
// The switch starts on. Any thread may tap; the runtime reset (and ResetForTests) turns the switch back on
// and zeroes the counts.
namespace Engine {

enum class HapticTap { Light, Medium };

class Haptics {
public:
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    static void Light() { Tap(HapticTap::Light); }
    static void Medium() { Tap(HapticTap::Medium); }
    static void Tap(HapticTap tap);

    struct Counts {
        int light = 0, medium = 0; // taps felt
        int suppressed = 0;        // taps asked for while the switch was off
        bool operator==(const Counts&) const = default;
    };
    static Counts TapCounts();

    static void ResetForTests();
};

} // namespace Engine
