/*
 * Supplies the shared base for the UI tests: a fixed screen size, builders that make real engine
 * objects, and a way to send pointer input frame by frame. A test class derives from UiTest, calls
 * its SetUp first and then builds a canvas with widgets under it. Pointer samples go through Input
 * and are handled during the next frame, after which a PointerRecorder on a widget holds what
 * arrived.
 */
#pragma once
// A screen of 800 x 600 pixels and small builders for canvases, widgets and buttons, plus a component that
// records the pointer events it receives.
#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/visuals/Screen.h"

#include <string>
#include <vector>

namespace UiTesting {

using namespace Engine;

// Handles down, drag, up and click, so bubbling for these four events stops at the object that
// carries it.
class PointerRecorder : public Component,
                        public IPointerDownHandler,
                        public IDragHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler {
public:
    // Filled together with positions: entry i of one belongs to entry i of the other.
    std::vector<std::string> events;
    std::vector<Vector2> positions;
    // Stays true once an event has carried a press camera.
    bool sawPressCamera = false;

    void OnPointerDown(PointerEventData& e) override { Record("down", e); }
    void OnDrag(PointerEventData& e) override { Record("drag", e); }
    void OnPointerUp(PointerEventData& e) override { Record("up", e); }
    void OnPointerClick(PointerEventData& e) override { Record("click", e); }
    // Gives the events in order of arrival with single spaces between them, such as "down up
    // click", or an empty string if there were none.
    std::string Joined() const {
        std::string s;
        for (auto& e : events)
            s += (s.empty() ? "" : " ") + e;
        return s;
    }

private:
    void Record(const char* what, const PointerEventData& e) {
        events.emplace_back(what);
        positions.push_back(e.position);
        sawPressCamera = sawPressCamera || e.pressEventCamera != nullptr;
    }
};

class UiTest : public TestSupport::EngineFixture {
protected:
    // Being constant expressions, these whole numbers can stand in braces where a float is
    // expected without a narrowing error.
    static constexpr int kWidth = 800, kHeight = 600;

    void SetUp() override {
        EngineFixture::SetUp();
        Screen::SetResolution(kWidth, kHeight);
    }

    Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        Canvas* c = GameObject::Create(name)->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }
    // An image widget anchored at its parent's centre.
    RectTransform* MakeWidget(const std::string& name, Component* parent, Vector2 position, Vector2 size) {
        // The parent may be a canvas or another widget, as any component leads to its transform.
        GameObject* go = GameObject::Create(name, parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        // The image is what a raycast hits, so even a widget without handlers covers what lies
        // behind it.
        go->AddComponent<Image>();
        return rt;
    }
    Button* MakeButton(const std::string& name, Component* parent, Vector2 position, Vector2 size) {
        // The button shares its object with the image, so a hit on the image is a hit on the
        // button.
        return MakeWidget(name, parent, position, size)->gameObject()->AddComponent<Button>();
    }
    // One host pointer sample, taken by the next frame.
    void Pointer(Vector2 at, bool pressed) {
        Input::SetPointer(at, pressed);
        Frame();
    }
    // The middle in screen pixels: a rect at (200, 200) of 400 x 200 gives (400, 300).
    static Vector2 Centre(const RectTransform* rt) {
        Rect r = rt->GetScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
};

} // namespace UiTesting
