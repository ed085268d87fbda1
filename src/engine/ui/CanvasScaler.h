#pragma once
// CanvasScaler: on a root overlay canvas, makes the interface fit every screen. Its widgets are laid out in
// units of a reference resolution and the canvas is scaled to the screen: matched by width, by height or
// in between (`matchWidthOrHeight` 0 = width, 1 = height, averaged on a log scale), or by whichever side
// keeps the whole reference resolution on the screen (Expand) or fills it (Shrink). Constant pixel size
// scales by `scaleFactor` alone. The canvas's rect is then the screen's size divided by the factor, and its
// transform's scale is the factor, so that widgets still land on screen pixels.
#include "engine/content/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace Engine {

class GameObject;

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;

    CanvasScaler() { SetReceivesUpdates(false); }

    // The factor for the engine's screen as it is now (a positive, finite number).
    float ScaleFactorForScreen() const;
    // The size an overlay canvas on `canvasObject` has: the screen's, divided by its scaler's factor when it
    // has an enabled one.
    static Vector2 CanvasSize(const GameObject& canvasObject);

    void OnEnable() override;
    void OnDisable() override;

    // Scales the canvas to the current factor and re-places its widgets when the factor changed.
    void Apply();

private:
    float applied_ = 0;
};

template <> struct EnumNames<CanvasScaler::ScaleMode> {
    static constexpr std::pair<CanvasScaler::ScaleMode, std::string_view> names[] = {
        {CanvasScaler::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
        {CanvasScaler::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}};
    static constexpr bool defined = true;
};
template <> struct EnumNames<CanvasScaler::ScreenMatchMode> {
    static constexpr std::pair<CanvasScaler::ScreenMatchMode, std::string_view> names[] = {
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
        {CanvasScaler::ScreenMatchMode::Expand, "Expand"},
        {CanvasScaler::ScreenMatchMode::Shrink, "Shrink"}};
    static constexpr bool defined = true;
};

} // namespace Engine
