/*
 * Turns the screen size into a scale factor and writes it to the canvas's transform. Enabled
 * scalers are kept in a list, and a system in the input phase calls Apply on each one, which does
 * nothing while the factor is unchanged. CanvasSize divides the screen by the same factor, so size
 * and scale cancel out to whole-screen coverage. Disabling a scaler takes it off the list and puts
 * the scale back to one.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "engine/visuals/Screen.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine {
namespace {

const auto g_scaler = TypeRegistry::Component<CanvasScaler>("CanvasScaler")
                          .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
                          .Field("scaleFactor", &CanvasScaler::scaleFactor)
                          .Field("referenceResolution", &CanvasScaler::referenceResolution)
                          .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
                          .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);

std::vector<Ref<CanvasScaler>>& Enabled() {
    static std::vector<Ref<CanvasScaler>> list;
    return list;
}

// Before the canvases (order 5) re-place their trees for a new screen size.
const SystemRegistration g_follow(
    FramePhase::Input, 4,
    [] {
        for (const Ref<CanvasScaler>& s : Enabled())
            if (CanvasScaler* scaler = s.Get()) scaler->Apply();
    },
    [] { Enabled().clear(); });

constexpr float kMinFactor = 1e-3f, kMaxFactor = 1e3f;

// Keeps the factor fit to divide by: NaN and infinity become 1, while 0 or a negative number
// becomes 0.001.
float Usable(float factor) {
    return std::isfinite(factor) ? std::clamp(factor, kMinFactor, kMaxFactor) : 1.0f;
}

} // namespace

float CanvasScaler::ScaleFactorForScreen() const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return Usable(scaleFactor);
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Written as negated comparisons so that a NaN resolution is caught as well as zero and
    // negative ones.
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0)) return 1.0f;
    const float byWidth = w / referenceResolution.x, byHeight = h / referenceResolution.y;
    switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
        return Usable(std::min(byWidth, byHeight));
    case ScreenMatchMode::Shrink:
        return Usable(std::max(byWidth, byHeight));
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Averaging logarithms makes doubling and halving cancel. A 1600 by 300 screen against 800 by
    // 600 gives ratios 2 and 0.5, with logs 1 and -1; a match of 0.5 yields 0, so the factor is 1,
    // where a plain average would give 1.25.
    return Usable(std::exp2(std::lerp(std::log2(byWidth), std::log2(byHeight), match)));
}

Vector2 CanvasScaler::CanvasSize(const GameObject& canvasObject) {
    const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    const CanvasScaler* scaler = canvasObject.GetComponent<CanvasScaler>();
    if (!scaler || !scaler->isActiveAndEnabled()) return screen;
    const float factor = scaler->ScaleFactorForScreen();
    return {screen.x / factor, screen.y / factor};
}

void CanvasScaler::OnEnable() {
    Enabled().emplace_back(this);
    // Zero is a factor ScaleFactorForScreen cannot return, so the Apply below always writes the
    // scale. Without this, enabling again at an unchanged factor would leave the scale of one set
    // by OnDisable.
    applied_ = 0;
    Apply();
}

void CanvasScaler::OnDisable() {
    std::erase_if(Enabled(), [this](const Ref<CanvasScaler>& s) { return s.Get() == this || s.IsNull(); });
    transform()->localScale = Vector3::One();
    transform()->MarkChanged();
    if (RectTransform* rt = GetComponent<RectTransform>()) rt->ForceUpdateRectTransforms();
}

void CanvasScaler::Apply() {
    const float factor = ScaleFactorForScreen();
    if (factor == applied_) return;
    // Stored before the widgets are re-placed, so a nested call with the same factor returns at
    // once.
    applied_ = factor;
    transform()->localScale = {factor, factor, 1};
    transform()->MarkChanged();
    if (RectTransform* rt = GetComponent<RectTransform>()) rt->ForceUpdateRectTransforms();
}

} // namespace Engine
