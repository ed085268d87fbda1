#pragma once
// Drives the interface the way a player's finger would, for tests and the headless host's input script.
// Everything goes through the event system's pointer path, so a hidden, covered, blocked or disabled widget
// does not react, exactly as it would not for a player.
#include "engine/math/Vector.h"

#include <string>

namespace Engine {

class RectTransform;

class UiDriver {
public:
    // Clicks use a pointer of their own, so they do not disturb a drag in progress.
    static constexpr int kClickPointerId = -100;

    // Presses and releases at once at the centre of the active button whose object is named `buttonName`.
    // True when that button raised onClick. Among several active buttons of that name, the one the pointer
    // would reach is taken.
    static bool Click(const std::string& buttonName);
    // Presses and releases at once at a screen point.
    static void ClickAt(Vector2 screenPoint);

    // A drag with the primary pointer, played by the next frames' input phases: the press on the first
    // frame, then `frames` frames (at least 1) moving in equal steps to the end, released with the last step
    // unless `release` is false (a held stick; release later with Input::SetPointer). Gestures queue up and
    // play one after another.
    // From `fromOffset` to `toOffset`, pixels from the centre of the active widget named `panelName`; false
    // (and nothing queued) when there is none.
    static bool Drag(const std::string& panelName, Vector2 fromOffset, Vector2 toOffset, int frames,
                     bool release = true);
    // Between two screen points.
    static void Drag(Vector2 fromScreen, Vector2 toScreen, int frames, bool release = true);
    // A queued gesture has not finished playing.
    static bool IsPlaying();

    // The screen point at the centre of an active widget named `objectName`.
    static bool TryGetScreenCenter(const std::string& objectName, Vector2& centre);
    static Vector2 ScreenCenter(const RectTransform& rect);

    static void Tick();
    static void Reset();
};

} // namespace Engine
