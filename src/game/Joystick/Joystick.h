#pragma once
// Joystick: an on-screen stick drawn under the finger. A press on its panel shows the background there (when
// the "joystickStatus" setting is on) and a drag moves the handle; the input is the drag's offset from the
// press point over the background's size, at most 1 long. Without a drag the input falls back to the
// engine's axes "Horizontal" and "Vertical" (the keyboard, the headless input script).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/ui/EventInterfaces.h"

namespace Engine {
class Image;
}

class Joystick : public Engine::Component,
                 public Engine::IPointerDownHandler,
                 public Engine::IDragHandler,
                 public Engine::IPointerUpHandler {
public:
    // Editor-set.
    Engine::Ref<Engine::Image> joystickBackgroundImage;
    Engine::Ref<Engine::Image> joystickHandleImage;

    // The key-value store's setting that decides whether the stick is drawn (1: drawn); input works either
    // way.
    static constexpr const char* JoystickStatusKey = "joystickStatus";
    static constexpr int kJoystickStatusDefault = 1;

    // The current stick input: each axis in [-1, 1], length at most 1.
    Engine::Vector2 posInput;

    Joystick() { SetReceivesUpdates(false); }

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;

    // The stick's input when it is not 0, else the engine's axis.
    float GetInputHorizontal() const;
    float GetInputVertical() const;
};
