/*
 * Plays clicks and drags by script along two paths. A click goes straight to EventSystem and is
 * over when the call returns, while a drag is only queued and Tick feeds it to Input one step per
 * input phase. The queue is the state the drag calls, Tick and IsPlaying share, and Reset empties
 * it.
 */
#include "engine/ui/UiDriver.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <deque>

namespace Engine {
namespace {

// One queued drag. It takes frames + 1 ticks: the press, then the moves.
struct Gesture {
    Vector2 from, to;
    int frames = 1;
    bool release = true;
    int step = 0; // 0: the press; 1..frames: the moves
};

std::deque<Gesture>& Gestures() {
    static std::deque<Gesture> gestures;
    return gestures;
}

// Before the input phase takes the frame's samples (order 0).
const SystemRegistration g_driver(FramePhase::Input, -10, &UiDriver::Tick, &UiDriver::Reset);

// The first match in object order wins. Requiring a RectTransform lets TryGetScreenCenter
// dereference it unchecked.
GameObject* FindActive(const std::string& name) {
    for (auto& go : Runtime::Get().Objects())
        if (go->name == name && !go->IsPendingDestroy() && go->activeInHierarchy() &&
            go->GetComponent<RectTransform>())
            return go.get();
    return nullptr;
}

} // namespace

Vector2 UiDriver::ScreenCenter(const RectTransform& rect) {
    Vector3 corners[4];
    rect.GetWorldCorners(corners);
    // Corners 0 and 2 are diagonal opposites, so their midpoint is the centre even when the widget
    // is rotated.
    const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    const Canvas* canvas = rect.rootCanvas();
    return RectTransformUtility::WorldToScreenPoint(canvas ? canvas->eventCamera() : nullptr, centre);
}

bool UiDriver::TryGetScreenCenter(const std::string& objectName, Vector2& centre) {
    const GameObject* go = FindActive(objectName);
    if (!go) return false;
    centre = ScreenCenter(*go->GetComponent<RectTransform>());
    return true;
}

bool UiDriver::Click(const std::string& buttonName) {
    // Held as Ref because a click handler may destroy the button, which is why it is tested again
    // after ClickAt.
    std::vector<Ref<Button>> candidates;
    for (auto& go : Runtime::Get().Objects())
        if (go->name == buttonName && !go->IsPendingDestroy() && go->activeInHierarchy())
            if (Button* b = go->GetComponent<Button>()) candidates.emplace_back(b);
    if (candidates.empty()) {
        Log::Warning("UiDriver: no active button named \"" + buttonName + "\"");
        return false;
    }
    auto reaches = [](const Ref<Button>& b) {
        const EventSystem::RaycastResult hit = EventSystem::Raycast(ScreenCenter(*b->rectTransform()));
        // Compares the click handler found for the hit object, not the object itself, so a hit on
        // a label inside the button can count.
        return EventSystem::GetEventHandler<IPointerClickHandler>(hit.gameObject) == b->gameObject();
    };
    auto chosen = std::find_if(candidates.begin(), candidates.end(), reaches);
    // When no candidate is reachable the first is clicked anyway, and the click count decides the
    // result.
    Ref<Button> button = chosen != candidates.end() ? *chosen : candidates.front();

    const int before = button->clickCount();
    const Vector2 centre = ScreenCenter(*button->rectTransform());
    ClickAt(centre);
    const bool clicked = button && button->clickCount() > before;
    if (!clicked) Log::Info("UiDriver: the click on \"" + buttonName + "\" did not reach the button");
    return clicked;
}

void UiDriver::ClickAt(Vector2 screenPoint) {
    EventSystem::ProcessPointer(kClickPointerId, screenPoint, true);
    EventSystem::ProcessPointer(kClickPointerId, screenPoint, false);
}

bool UiDriver::Drag(const std::string& panelName, Vector2 fromOffset, Vector2 toOffset, int frames,
                    bool release) {
    Vector2 centre;
    if (!TryGetScreenCenter(panelName, centre)) {
        Log::Warning("UiDriver: no active widget named \"" + panelName + "\" to drag on");
        return false;
    }
    Drag(centre + fromOffset, centre + toOffset, frames, release);
    return true;
}

void UiDriver::Drag(Vector2 fromScreen, Vector2 toScreen, int frames, bool release) {
    // At least one move, since Tick divides by frames.
    Gestures().push_back(Gesture{fromScreen, toScreen, std::max(frames, 1), release});
}

bool UiDriver::IsPlaying() {
    return !Gestures().empty();
}

void UiDriver::Tick() {
    auto& gestures = Gestures();
    if (gestures.empty()) return;
    Gesture& g = gestures.front();
    if (g.step == 0) {
        Input::SetPointer(g.from, true);
    } else {
        const float t = static_cast<float>(g.step) / static_cast<float>(g.frames);
        // A drag from 0 to 100 over 4 frames presses at 0, then moves to 25, 50, 75 and 100. The
        // last step takes the end point itself, so rounding cannot miss it.
        const Vector2 at = g.step == g.frames ? g.to : g.from + (g.to - g.from) * t;
        Input::SetPointer(at, true);
        // The move comes first in the same tick, so the release happens at the end point.
        if (g.step == g.frames && g.release) Input::SetPointer(at, false);
    }
    // Popping ends the life of g, so this stays last. The next gesture begins with the next tick.
    if (++g.step > g.frames) gestures.pop_front();
}

void UiDriver::Reset() {
    Gestures().clear();
}

} // namespace Engine
