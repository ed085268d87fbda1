/*
 * Clears colour and depth, refreshes the camera view, then draws the world first and the interface
 * over it. The text painter's frame ends last, after the interface has drawn with it.
 */
#include "desktop/GameView.h"

#include <epoxy/gl.h>

namespace App {
namespace {

constexpr float kBackground[3] = {32 / 255.0f, 36 / 255.0f, 42 / 255.0f};

} // namespace

std::string GameView::Init(std::string& font) {
    font = texts_.OpenFont();
    if (std::string error = scene_.Init(); !error.empty()) return error;
    return ui_.Init();
}

FrameCount GameView::Draw(int width, int height) {
    glClearColor(kBackground[0], kBackground[1], kBackground[2], 1.0f);
    glClearDepth(1.0);
    // glClear obeys the depth mask, so with writes off the old depths would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    FrameCount count;
    view_.Update();
    count.shapes = scene_.Draw(view_);
    count.ui = ui_.Paint(width, height);
    texts_.EndFrame();
    return count;
}

} // namespace App
