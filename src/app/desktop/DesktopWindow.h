#pragma once
// The window and its SDL renderer: opens them (portrait by default, resizable, vsync where the driver has
// it), keeps the engine's Screen at the window's size in pixels, maps window points to screen pixels, and
// reads the drawn frame back for screenshots.
#include "engine/math/Vector.h"

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace App {

class DesktopWindow {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    DesktopWindow() = default;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;
    ~DesktopWindow();

    // Starts SDL's video and opens the window; returns an error text, empty on success.
    std::string Open(const char* title);

    SDL_Renderer* renderer() const { return renderer_; }
    const char* videoDriver() const { return videoDriver_.c_str(); }
    const char* rendererName() const { return rendererName_.c_str(); }
    bool vsync() const { return vsync_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }

    // Reads the drawable size again (after a resize) and hands it to the engine's Screen.
    void RefreshSize();
    // A point in window coordinates (top-left origin, SDL's points) as engine screen pixels (bottom-left).
    Engine::Vector2 WindowToScreen(float x, float y) const;
    // A touch position (fractions of the window, top-left origin) as engine screen pixels.
    Engine::Vector2 NormalizedToScreen(float x, float y) const;

    // The frame drawn so far (call before presenting), top row first, RGB; false when SDL cannot read it.
    bool ReadPixels(std::vector<std::uint8_t>& rgb, std::string& error) const;

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string videoDriver_, rendererName_;
    bool vsync_ = false;
    bool videoStarted_ = false;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    float pointToPixelX_ = 1, pointToPixelY_ = 1;
};

} // namespace App
