#pragma once
// Canvas: the root of a tree of widgets. A screen-space overlay canvas covers the screen in pixels and is
// drawn over the world; a world-space canvas is a rectangle in the world, seen through a camera. Among
// canvases, overlay ones are on top of world-space ones, then the higher sorting order is on top; inside
// one, later siblings are drawn over earlier ones and children over their parent.
#include "engine/content/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/visuals/Camera.h"

#include <vector>

namespace Engine {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

template <> struct EnumNames<RenderMode> {
    static constexpr std::pair<RenderMode, std::string_view> names[] = {
        {RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"}, {RenderMode::WorldSpace, "WorldSpace"}};
    static constexpr bool defined = true;
};

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    // The camera a world-space canvas is seen through; none = the main camera.
    Ref<Camera> worldCamera;

    Canvas();

    // No canvas above it in the hierarchy.
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The camera that turns screen points into this canvas's space: none for an overlay canvas.
    Camera* eventCamera() const;
    RectTransform* rectTransform() const;

    // Enabled root canvases in draw order, bottom first (the registry is kept as canvases are enabled).
    static void SortedRootCanvases(std::vector<Canvas*>& out);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend int& DrawListSlotOf(const Canvas& canvas); // UiDrawList.cpp
    unsigned enabledSerial_ = 0;                      // later-enabled canvases of equal order are on top
    mutable int drawListSlot_ = -1;                   // where the draw list keeps this canvas's tree
};

} // namespace Engine
