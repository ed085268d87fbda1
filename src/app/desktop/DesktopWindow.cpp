#include "desktop/DesktopWindow.h"

#include "engine/visuals/Screen.h"

#include <algorithm>

namespace App {
namespace {

// The default size, made smaller (keeping its shape) when the display cannot hold it with its title bar.
void FitToDisplay(int& width, int& height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
    constexpr int kDecoration = 48;
    const float fit = std::min(static_cast<float>(usable.w) / static_cast<float>(width),
                               static_cast<float>(usable.h - kDecoration) / static_cast<float>(height));
    if (fit < 1.0f && fit > 0.0f) {
        width = std::max(1, static_cast<int>(static_cast<float>(width) * fit));
        height = std::max(1, static_cast<int>(static_cast<float>(height) * fit));
    }
}

} // namespace

DesktopWindow::~DesktopWindow() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_Quit(); // all of SDL, so that its D-Bus connection is closed too
}

std::string DesktopWindow::Open(const char* title) {
    auto set = [](const char* name) {
        const char* v = SDL_getenv(name);
        return v && *v;
    };
    // A Linux desktop names its display in the environment; without one there is nothing to open.
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER"))
        return "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    // A game in a window: leave the desktop's compositor on (SDL turns it off by default on X11).
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return std::string("cannot start SDL's video: ") + SDL_GetError();
    videoStarted_ = true;
    // Without a display SDL falls back to drivers that draw nowhere; those only when asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !set("SDL_VIDEODRIVER"))
        return "no display to open a window on (SDL found only its '" + driver + "' video driver)";
    videoDriver_ = driver;
    int width = kDefaultWidth, height = kDefaultHeight;
    FitToDisplay(width, height);
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return std::string("cannot open a window: ") + SDL_GetError();
    SDL_SetWindowMinimumSize(window_, 120, 160);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return std::string("cannot make a renderer: ") + SDL_GetError();
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        rendererName_ = info.name;
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    RefreshSize();
    return {};
}

void DesktopWindow::RefreshSize() {
    int w = 0, h = 0, pointsW = 0, pointsH = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    SDL_GetWindowSize(window_, &pointsW, &pointsH);
    pixelWidth_ = w;
    pixelHeight_ = h;
    pointToPixelX_ = pointsW > 0 ? static_cast<float>(w) / static_cast<float>(pointsW) : 1.0f;
    pointToPixelY_ = pointsH > 0 ? static_cast<float>(h) / static_cast<float>(pointsH) : 1.0f;
    if (Engine::Screen::width() != w || Engine::Screen::height() != h) Engine::Screen::SetResolution(w, h);
}

Engine::Vector2 DesktopWindow::WindowToScreen(float x, float y) const {
    return {x * pointToPixelX_, static_cast<float>(pixelHeight_) - y * pointToPixelY_};
}

Engine::Vector2 DesktopWindow::NormalizedToScreen(float x, float y) const {
    return {x * static_cast<float>(pixelWidth_), (1.0f - y) * static_cast<float>(pixelHeight_)};
}

bool DesktopWindow::ReadPixels(std::vector<std::uint8_t>& rgb, std::string& error) const {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(pixelWidth_) * static_cast<size_t>(pixelHeight_) * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), pixelWidth_ * 4) != 0) {
        error = std::string("cannot read the window's pixels: ") + SDL_GetError();
        return false;
    }
    rgb.resize(static_cast<size_t>(pixelWidth_) * static_cast<size_t>(pixelHeight_) * 3);
    for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
    }
    return true;
}

} // namespace App
