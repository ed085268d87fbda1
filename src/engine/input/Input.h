#pragma once
// What the player's hands do, as the hosts report it: the named axes "Horizontal" and "Vertical" and the
// pointer (the mouse's left button or a finger). Hosts write; game code reads during the frame. Samples that
// a host reports between two frames are taken in order by the next frame's input phase, so a quick tap that
// presses and releases between two frames is still seen as a press and a release.
#include "engine/math/Vector.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Input {
public:
    // Keyboard axes move towards their keys at this many units a second and back to zero as fast; pressing
    // the opposite key snaps through zero first.
    static constexpr float kKeySensitivity = 3.0f;
    static constexpr int kPrimaryPointer = 0;

    // The axis value in [-1, 1]; keyboard input is smoothed. An axis that was never set up reads 0 and logs
    // an error once.
    static float GetAxis(std::string_view axisName);
    // The value without smoothing: -1, 0 or 1 for keys, the analogue value as set.
    static float GetAxisRaw(std::string_view axisName);
    // An analogue value (a stick, a test, the headless input script), clamped to [-1, 1], in effect at once.
    // A name that is not "Horizontal" or "Vertical" sets up a new axis.
    static void SetAxis(std::string_view axisName, float value);
    // The desktop host's keys for an axis (left/right, down/up). Where both the keys and an analogue value
    // move an axis, the larger magnitude wins.
    static void SetAxisKeys(std::string_view axisName, bool negativeHeld, bool positiveHeld);

    // Where a pointer is and whether it is pressed, in screen pixels (origin bottom-left). Pointer 0 is the
    // mouse's left button or the first finger; other ids are further fingers.
    static void SetPointer(Vector2 position, bool pressed, int pointerId = kPrimaryPointer);

    // Pointer 0 as the mouse: position, held, pressed this frame, released this frame. Button 0 only; the
    // other buttons read as never pressed.
    static Vector3 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    struct PointerSample {
        int pointerId = kPrimaryPointer;
        Vector2 position;
        bool pressed = false;
    };
    // The samples taken by this frame's input phase, in the order the host reported them (the UI event
    // system turns them into pointer events).
    static std::span<const PointerSample> PointerSamplesThisFrame();

    // Runs in the input phase: takes the queued samples and moves the keyboard axes. Hosts do not call it.
    static void BeginFrame(float unscaledDeltaTime);
    // Back to no input: axes at zero, pointer released, nothing queued.
    static void Reset();

private:
    struct Axis {
        std::string name;
        float analog = 0;
        bool negativeKey = false, positiveKey = false;
        float keyValue = 0; // smoothed keyboard value
    };
    static Axis* FindAxis(std::string_view name);
    static Axis& AxisFor(std::string_view name);
    static Axis* AxisOrReport(std::string_view name);

    static std::vector<Axis>& Axes();
    static inline std::vector<std::string> s_reportedMissing;
    static inline std::vector<PointerSample> s_queued, s_frameSamples;
    static inline Vector2 s_mousePosition;
    static inline bool s_mouseHeld = false, s_mouseDown = false, s_mouseUp = false;
};

} // namespace Engine
