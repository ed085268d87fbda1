#pragma once
// One frame of the picture: the world in 3D through the game's camera, then the interface on top. The desktop
// host draws it every frame; the renderer's benchmark draws it too.
#include "desktop/SceneRenderer.h"
#include "desktop/TextPainter.h"
#include "desktop/UiPainter.h"
#include "desktop/WorldView.h"

#include <string>

namespace App {

struct FrameCount {
    int shapes = 0; // renderers and particle systems
    UiPaintCount ui;
};

class GameView {
public:
    GameView() : ui_(texts_) {}

    // With the window's GL context current: opens the font (its path, empty without one, is in `font`),
    // compiles the shaders. Returns an error text, empty on success.
    std::string Init(std::string& font);
    FrameCount Draw(int width, int height);
    // Frees the texts' textures (after the context lost them).
    void ForgetTexts() { texts_.Clear(); }

private:
    TextPainter texts_;
    WorldView view_;
    SceneRenderer scene_;
    UiPainter ui_;
};

} // namespace App
