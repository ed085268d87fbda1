#pragma once
// Turns SDL's events into the engine's input: the mouse's left button and fingers as pointers (the first
// finger is pointer 0, like the mouse), the arrow keys and WASD as the "Horizontal" and "Vertical" axes,
// window focus as focus changes, a resize as the Screen's new size, and closing the window as a quit request.
#include <SDL.h>

#include <array>

namespace App {

class DesktopWindow;

class DesktopInput {
public:
    explicit DesktopInput(DesktopWindow& window) : window_(window) {}

    // Takes every event SDL has queued; returns true when the renderer lost its textures.
    bool Poll();

private:
    void OnWindowEvent(const SDL_WindowEvent& e);
    void OnFinger(const SDL_TouchFingerEvent& e);
    void ReleaseAll();
    void UpdateKeys();

    static constexpr int kMaxFingers = 10;
    DesktopWindow& window_;
    bool mouseHeld_ = false;
    float mouseX_ = 0, mouseY_ = 0; // window points
    struct Finger {
        bool down = false;
        SDL_FingerID id = 0;
        float x = 0, y = 0;
    };
    std::array<Finger, kMaxFingers> fingers_{};
    bool left_ = false, right_ = false, down_ = false, up_ = false;
};

} // namespace App
