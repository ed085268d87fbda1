/*
 * Turns pointer events into a stick vector that other code can poll. A press places the background
 * under the finger and then runs the drag handler, each usable drag point rewrites posInput and
 * the handle's offset, and a release sets both back to zero. The two getters only read posInput,
 * so they can be called at any time between events.
 */
#include "Joystick/Joystick.h"

#include "SaveUtility/SimpleSave.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace {

constexpr float kNormaliseEpsilon = 0.00001f;

void ShowBackground(Engine::Image* background, bool shown) {
    if (background && background->gameObject()->activeSelf() != shown)
        background->gameObject()->SetActive(shown);
}

Engine::Vector2 ClampToUnitLength(Engine::Vector2 v) {
    const float length = v.Magnitude();
    if (length <= 1.0f) return v;
    return length < kNormaliseEpsilon ? Engine::Vector2::Zero() : v / length;
}

} // namespace

void Joystick::OnPointerDown(Engine::PointerEventData& eventData) {
    Engine::Image* background = joystickBackgroundImage.Get();
    if (background) {
        auto* store = Ostrel::SaveUtility::SimpleSave::Instance();
        // Read on each press, so a changed setting takes effect at the next one; with no store the
        // stick is drawn.
        const int status =
            store ? store->GetData<int>(JoystickStatusKey, kJoystickStatusDefault) : kJoystickStatusDefault;
        ShowBackground(background, status == 1);
        background->transform()->SetPosition({eventData.position.x, eventData.position.y, 0});
    }
    // Runs after the move, because the drag measures the pointer inside the background's rectangle
    // at its new place.
    OnDrag(eventData);
}

void Joystick::OnDrag(Engine::PointerEventData& eventData) {
    Engine::Image* background = joystickBackgroundImage.Get();
    Engine::RectTransform* rect = background ? background->rectTransform() : nullptr;
    if (!rect) return;
    Engine::Vector2 local;
    // A point that cannot be converted leaves the last input and handle position as they were.
    if (!Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, eventData.position,
                                                                          eventData.pressEventCamera, local))
        return;
    const Engine::Rect area = rect->rect();
    if (area.width <= 0 || area.height <= 0) return;
    // With a 200 by 200 background, a local point of (300, 400) gives (1.5, 2), length 2.5, which
    // is cut to (0.6, 0.8); the handle then goes to (60, 80).
    posInput = ClampToUnitLength({local.x / area.width, local.y / area.height});
    if (Engine::Image* handle = joystickHandleImage.Get())
        if (Engine::RectTransform* handleRect = handle->rectTransform())
            handleRect->SetAnchoredPosition(
                {posInput.x * area.width * 0.5f, posInput.y * area.height * 0.5f});
}

void Joystick::OnPointerUp(Engine::PointerEventData& /*eventData*/) {
    posInput = Engine::Vector2::Zero();
    if (Engine::Image* handle = joystickHandleImage.Get())
        if (Engine::RectTransform* handleRect = handle->rectTransform())
            handleRect->SetAnchoredPosition(Engine::Vector2::Zero());
    if (Engine::Image* background = joystickBackgroundImage.Get()) {
        background->transform()->SetPosition(Engine::Vector3::Zero());
        ShowBackground(background, false);
    }
}

float Joystick::GetInputHorizontal() const {
    // The fallback works per axis: a purely vertical drag leaves x at 0, so the horizontal value
    // still comes from the engine.
    return posInput.x != 0 ? posInput.x : Engine::Input::GetAxis("Horizontal");
}

float Joystick::GetInputVertical() const {
    return posInput.y != 0 ? posInput.y : Engine::Input::GetAxis("Vertical");
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<Joystick>("Joystick")
                                .Field("joystickBackgroundImage", &Joystick::joystickBackgroundImage)
                                .Field("joystickHandleImage", &Joystick::joystickHandleImage);
}
