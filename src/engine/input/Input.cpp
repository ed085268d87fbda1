/*
 * Collects what hosts report and turns it into values that stay readable through the frame.
 * Pointer samples wait in a queue until BeginFrame takes them and derives the held, down and up
 * flags; analogue values and key flags are stored on the axis directly, and BeginFrame moves the
 * smoothed key value. Setters create an axis they do not find, while getters report it and read 0.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Before the UI event system (order 10), after the UI driver feeds its scripted gestures (order -10).
const SystemRegistration g_input(
    FramePhase::Input, 0, [] { Input::BeginFrame(Time::UnscaledDeltaTime()); }, &Input::Reset);

// Both keys held cancel out to 0.
float KeyTarget(bool negative, bool positive) {
    return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

// Keeps the sign of the winner: -0.8 against 0.5 gives -0.8. On a tie `a` wins.
float LargerMagnitude(float a, float b) {
    return std::fabs(a) >= std::fabs(b) ? a : b;
}

} // namespace

// The two built-in axes must stay first, because Reset keeps exactly the first two entries.
std::vector<Input::Axis>& Input::Axes() {
    static std::vector<Axis> axes = {Axis{"Horizontal"}, Axis{"Vertical"}};
    return axes;
}

Input::Axis* Input::FindAxis(std::string_view name) {
    for (auto& a : Axes())
        if (a.name == name) return &a;
    return nullptr;
}

// Adding an axis may move the others in memory, so a reference from an earlier call must not be
// kept across this one.
Input::Axis& Input::AxisFor(std::string_view name) {
    if (Axis* a = FindAxis(name)) return *a;
    Axes().push_back(Axis{std::string(name)});
    return Axes().back();
}

Input::Axis* Input::AxisOrReport(std::string_view name) {
    if (Axis* a = FindAxis(name)) return a;
    // Each missing name is logged once until Reset clears the list, so a read every frame does not
    // flood the log.
    if (std::find(s_reportedMissing.begin(), s_reportedMissing.end(), name) == s_reportedMissing.end()) {
        s_reportedMissing.emplace_back(name);
        Log::Error("Input axis " + std::string(name) + " is not set up");
    }
    return nullptr;
}

float Input::GetAxis(std::string_view axisName) {
    const Axis* a = AxisOrReport(axisName);
    return a ? LargerMagnitude(a->keyValue, a->analog) : 0.0f;
}

float Input::GetAxisRaw(std::string_view axisName) {
    const Axis* a = AxisOrReport(axisName);
    return a ? LargerMagnitude(KeyTarget(a->negativeKey, a->positiveKey), a->analog) : 0.0f;
}

void Input::SetAxis(std::string_view axisName, float value) {
    // NaN and both infinities become 0 instead of being clamped.
    AxisFor(axisName).analog = std::isfinite(value) ? Mathf::Clamp(value, -1.0f, 1.0f) : 0.0f;
}

void Input::SetAxisKeys(std::string_view axisName, bool negativeHeld, bool positiveHeld) {
    Axis& a = AxisFor(axisName);
    a.negativeKey = negativeHeld;
    a.positiveKey = positiveHeld;
}

void Input::SetPointer(Vector2 position, bool pressed, int pointerId) {
    s_queued.push_back(PointerSample{pointerId, position, pressed});
}

Vector3 Input::mousePosition() {
    return {s_mousePosition.x, s_mousePosition.y, 0};
}
bool Input::GetMouseButton(int button) {
    return button == 0 && s_mouseHeld;
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && s_mouseDown;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && s_mouseUp;
}

std::span<const Input::PointerSample> Input::PointerSamplesThisFrame() {
    return s_frameSamples;
}

void Input::BeginFrame(float unscaledDeltaTime) {
    // Swapping reuses both buffers. The clear then drops the previous frame's samples, so a span
    // from PointerSamplesThisFrame must not be kept past this point.
    s_frameSamples.swap(s_queued);
    s_queued.clear();
    s_mouseDown = s_mouseUp = false;
    for (const PointerSample& s : s_frameSamples) {
        if (s.pointerId != kPrimaryPointer) continue;
        // Each sample is compared with the state left by the one before: a press and a release in
        // one frame set both down and up, and end with held false.
        if (s.pressed && !s_mouseHeld) s_mouseDown = true;
        if (!s.pressed && s_mouseHeld) s_mouseUp = true;
        s_mouseHeld = s.pressed;
        s_mousePosition = s.position;
    }

    // At 0.1 s a step is 0.3. A negative delta counts as 0.
    const float step = kKeySensitivity * std::max(unscaledDeltaTime, 0.0f);
    for (Axis& a : Axes()) {
        float target = KeyTarget(a.negativeKey, a.positiveKey);
        // The product is negative only for opposite signs: from -0.6 with target 1, the value
        // drops to 0 and then moves up by one step.
        if (target != 0 && a.keyValue * target < 0) a.keyValue = 0; // reversing: snap through zero
        a.keyValue = Mathf::MoveTowards(a.keyValue, target, step);
    }
}

void Input::Reset() {
    auto& axes = Axes();
    axes.erase(axes.begin() + 2, axes.end());
    // Rebuilding from the name alone puts the other fields back to their defaults.
    for (Axis& a : axes)
        a = Axis{a.name};
    s_reportedMissing.clear();
    s_queued.clear();
    s_frameSamples.clear();
    s_mousePosition = {};
    // A pointer held at this moment ends without a release being reported.
    s_mouseHeld = s_mouseDown = s_mouseUp = false;
}

} // namespace Engine
