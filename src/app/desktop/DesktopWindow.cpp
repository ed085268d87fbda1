/*
 * Opens an SDL window with an OpenGL 3.3 core context and converts between its coordinate systems.
 * Open() must return an empty string before the other instance methods are used; when it fails
 * part way, the destructor frees what was made. RefreshSize() keeps the pixel size and the
 * point-to-pixel factors that the conversions and ReadPixels() depend on, so it must run after
 * each resize. OpenGL calls here expect the window's context to be current.
 */
#include "desktop/DesktopWindow.h"

#include "engine/visuals/Screen.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace App {

// Goes backwards through Open(): the context before its window, and the window before SDL itself.
DesktopWindow::~DesktopWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_Quit(); // all of SDL, so that its D-Bus connection is closed too
}

// Shrinks the default size to the display but does not enlarge it. One factor for both sides keeps
// the proportions. The decoration is taken off the height first, so a usable height of 1048 leaves
// 1000 for the window. An unknown display gives the default size.
void DesktopWindow::FitToDisplay(int usableWidth, int usableHeight, int& width, int& height) {
    width = kDefaultWidth;
    height = kDefaultHeight;
    constexpr int kDecoration = 48;
    if (usableWidth <= 0 || usableHeight <= kDecoration) return;
    const float fit = std::min(static_cast<float>(usableWidth) / static_cast<float>(width),
                               static_cast<float>(usableHeight - kDecoration) / static_cast<float>(height));
    if (fit < 1.0f) {
        width = std::max(1, static_cast<int>(static_cast<float>(width) * fit));
        height = std::max(1, static_cast<int>(static_cast<float>(height) * fit));
    }
}

std::string DesktopWindow::Open(const char* title, int width, int height, bool hidden) {
    // A variable that is set but empty counts as missing.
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
    // Set as soon as SDL has started, so that a later failure still leads to SDL_Quit().
    videoStarted_ = true;
    // Without a display SDL falls back to drivers that draw nowhere; those only when asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !set("SDL_VIDEODRIVER"))
        return "no display to open a window on (SDL found only its '" + driver + "' video driver)";
    videoDriver_ = driver;
    if (width <= 0 || height <= 0) {
        SDL_Rect usable{0, 0, 0, 0};
        // On failure the zeros tell FitToDisplay() that the display is unknown.
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
        FitToDisplay(usable.w, usable.h, width, height);
    }
    // These must be set before the window is created, since SDL picks the window's pixel format
    // from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) return std::string("cannot open an OpenGL window: ") + SDL_GetError();
    SDL_SetWindowMinimumSize(window_, 120, 160);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError();
    // Needs the context made just above, which SDL also makes current. The version is coded as
    // major * 10 + minor, so 33 means 3.3.
    if (epoxy_gl_version() < 33) return "the OpenGL driver is older than 3.3";
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    rendererName_ = name ? name : "OpenGL";
    // Vsync where the driver has it; the frame pacer caps the rate either way.
    vsync_ = SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() == 1;
    RefreshSize();
    return {};
}

void DesktopWindow::RefreshSize() {
    int w = 0, h = 0, pointsW = 0, pointsH = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // A window without a drawable area keeps its last size, so later divisions by the screen size
    // do not meet a zero.
    if (w <= 0 || h <= 0) return;
    SDL_GetWindowSize(window_, &pointsW, &pointsH);
    pixelWidth_ = w;
    pixelHeight_ = h;
    // On a high-density display a window 800 points wide may have 1600 pixels, a factor of 2.
    pointToPixelX_ = pointsW > 0 ? static_cast<float>(w) / static_cast<float>(pointsW) : 1.0f;
    pointToPixelY_ = pointsH > 0 ? static_cast<float>(h) / static_cast<float>(pointsH) : 1.0f;
    // Set on each call, even when the engine's Screen already has this size, as for a new context.
    glViewport(0, 0, w, h);
    if (Engine::Screen::width() != w || Engine::Screen::height() != h) Engine::Screen::SetResolution(w, h);
}

// SDL counts y down from the top and the engine up from the bottom. With 1000 pixels of height and
// a factor of 2, y = 100 becomes 1000 - 200 = 800.
Engine::Vector2 DesktopWindow::WindowToScreen(float x, float y) const {
    return {x * pointToPixelX_, static_cast<float>(pixelHeight_) - y * pointToPixelY_};
}

// Fingers come as fractions of the window: (0.25, 0.25) in 800 by 1000 pixels becomes (200, 750).
Engine::Vector2 DesktopWindow::NormalizedToScreen(float x, float y) const {
    return {x * static_cast<float>(pixelWidth_), (1.0f - y) * static_cast<float>(pixelHeight_)};
}

void DesktopWindow::Present() {
    SDL_GL_SwapWindow(window_);
}

// Call it before Present(), because the back buffer's contents are undefined after a swap. On
// failure `rgb` is left as it was.
bool DesktopWindow::ReadPixels(std::vector<std::uint8_t>& rgb, std::string& error) const {
    const size_t w = static_cast<size_t>(pixelWidth_), h = static_cast<size_t>(pixelHeight_);
    std::vector<std::uint8_t> bottomUp(w * h * 3);
    // By default OpenGL pads rows to four bytes, so a row of 3 pixels would take 12 bytes instead
    // of 9 and overrun the tightly sized buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, pixelWidth_, pixelHeight_, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "cannot read the window's pixels (OpenGL error " + std::to_string(e) + ")";
        return false;
    }
    rgb.resize(bottomUp.size());
    // OpenGL delivers the bottom row first, and the result starts at the top: with three rows, row
    // 0 is copied from row 2.
    for (size_t row = 0; row < h; ++row)
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>((h - 1 - row) * w * 3), w * 3,
                    rgb.begin() + static_cast<std::ptrdiff_t>(row * w * 3));
    return true;
}

} // namespace App
