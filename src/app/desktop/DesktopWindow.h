#pragma once
// The window and its OpenGL 3.3 core context: opens them (portrait and fitted to the display by default, or
// at the size asked for; resizable; vsync where the driver has it), keeps the engine's Screen at the
// drawable's size in pixels, maps window points to screen pixels, presents frames and reads the drawn frame
// back for screenshots.
#include "engine/math/Vector.h"

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace App {

class DesktopWindow {
public:
    // The default shape: a tall phone held upright, as large as this where the display has room.
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    DesktopWindow() = default;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;
    ~DesktopWindow();

    // Starts SDL's video and opens the window (`width` x `height` when both are positive, else the default
    // fitted to the display); returns an error text, empty on success. `hidden` keeps it off the screen
    // (benchmarks).
    std::string Open(const char* title, int width = 0, int height = 0, bool hidden = false);

    const char* videoDriver() const { return videoDriver_.c_str(); }
    const char* rendererName() const { return rendererName_.c_str(); }
    bool vsync() const { return vsync_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }

    // Reads the drawable size again (after a resize), hands it to the engine's Screen and the GL viewport.
    void RefreshSize();
    // A point in window coordinates (top-left origin, SDL's points) as engine screen pixels (bottom-left).
    Engine::Vector2 WindowToScreen(float x, float y) const;
    // A touch position (fractions of the window, top-left origin) as engine screen pixels.
    Engine::Vector2 NormalizedToScreen(float x, float y) const;

    void Present();
    // The frame drawn so far (call before presenting), top row first, RGB; false when GL cannot read it.
    bool ReadPixels(std::vector<std::uint8_t>& rgb, std::string& error) const;

    // The default window size for a display whose usable area is `usableWidth` x `usableHeight`: the default
    // portrait shape, made smaller (keeping its shape) when the display cannot hold it with its title bar.
    static void FitToDisplay(int usableWidth, int usableHeight, int& width, int& height);

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::string videoDriver_, rendererName_;
    bool vsync_ = false;
    bool videoStarted_ = false;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    float pointToPixelX_ = 1, pointToPixelY_ = 1;
};

} // namespace App
