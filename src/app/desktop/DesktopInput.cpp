/*
 * Drains SDL's event queue once a frame and passes on what changed to the engine. Mouse and
 * fingers are handled event by event, and their last positions are kept so that ReleaseAll() can
 * let go of them where they were. Keys are read as a state after the queue is empty and compared
 * with the previous frame. Positions pass through the window, which turns them into engine screen
 * pixels.
 */
#include "desktop/DesktopInput.h"

#include "desktop/DesktopWindow.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace App {

bool DesktopInput::Poll() {
    bool texturesLost = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            Engine::Application::Quit();
            break;
        case SDL_WINDOWEVENT:
            OnWindowEvent(e.window);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break; // fingers come as finger events
            mouseX_ = static_cast<float>(e.motion.x);
            mouseY_ = static_cast<float>(e.motion.y);
            // Motion repeats the held state, so moving with the button down goes on as a drag.
            Engine::Input::SetPointer(window_.WindowToScreen(mouseX_, mouseY_), mouseHeld_);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also reports touches as a made-up mouse; without this test a finger would count
            // twice. Other buttons are left out so that mouseHeld_ follows the left one alone.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseHeld_ = e.type == SDL_MOUSEBUTTONDOWN;
            mouseX_ = static_cast<float>(e.button.x);
            mouseY_ = static_cast<float>(e.button.y);
            Engine::Input::SetPointer(window_.WindowToScreen(mouseX_, mouseY_), mouseHeld_);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            OnFinger(e.tfinger);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            texturesLost = true;
            break;
        default:
            break;
        }
    }
    // Pumping events is what refreshes SDL's key state, so this comes after the loop.
    UpdateKeys();
    return texturesLost;
}

void DesktopInput::OnWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        window_.RefreshSize();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST: {
        const bool focused = e.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        if (!focused) ReleaseAll(); // a button released outside the window would never be seen
        // The engine may already have this focus state, for example from a script's focus action,
        // and is then not told again.
        if (focused != Engine::Application::IsFocused()) Engine::Runtime::Get().SendApplicationFocus(focused);
        break;
    }
    case SDL_WINDOWEVENT_CLOSE:
        Engine::Application::Quit();
        break;
    default:
        break;
    }
}

// Gives each finger a slot from touch to release, and the slot's index is its pointer number. With
// fingers in slots 0 and 1, lifting the first frees slot 0 for the next touch while the other
// stays pointer 1.
void DesktopInput::OnFinger(const SDL_TouchFingerEvent& e) {
    int slot = -1;
    for (int i = 0; i < kMaxFingers; ++i)
        if (fingers_[static_cast<size_t>(i)].down && fingers_[static_cast<size_t>(i)].id == e.fingerId)
            slot = i;
    if (e.type == SDL_FINGERDOWN && slot < 0) {
        for (int i = 0; i < kMaxFingers && slot < 0; ++i)
            if (!fingers_[static_cast<size_t>(i)].down) slot = i;
        if (slot < 0) return; // more fingers than pointers
        fingers_[static_cast<size_t>(slot)].down = true;
        fingers_[static_cast<size_t>(slot)].id = e.fingerId;
    }
    // A motion or release without a slot is dropped. That covers fingers beyond the tenth and
    // those that ReleaseAll() let go while they still touched the screen.
    if (slot < 0) return;
    Finger& f = fingers_[static_cast<size_t>(slot)];
    f.x = e.x;
    f.y = e.y;
    // Frees the slot but keeps the position, so the release is reported where the finger left.
    if (e.type == SDL_FINGERUP) f.down = false;
    Engine::Input::SetPointer(window_.NormalizedToScreen(f.x, f.y), f.down, slot);
}

// Sends a release for each pointer still held, at its last known place. Pointers already up are
// skipped, so they get no second release.
void DesktopInput::ReleaseAll() {
    if (mouseHeld_) {
        mouseHeld_ = false;
        Engine::Input::SetPointer(window_.WindowToScreen(mouseX_, mouseY_), false);
    }
    for (int i = 0; i < kMaxFingers; ++i) {
        Finger& f = fingers_[static_cast<size_t>(i)];
        if (!f.down) continue;
        f.down = false;
        Engine::Input::SetPointer(window_.NormalizedToScreen(f.x, f.y), false, i);
    }
}

void DesktopInput::UpdateKeys() {
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    // Scancodes name places on the keyboard, so WASD keeps its shape on layouts with other letters
    // there.
    const bool left = keys[SDL_SCANCODE_LEFT] || keys[SDL_SCANCODE_A];
    const bool right = keys[SDL_SCANCODE_RIGHT] || keys[SDL_SCANCODE_D];
    const bool down = keys[SDL_SCANCODE_DOWN] || keys[SDL_SCANCODE_S];
    const bool up = keys[SDL_SCANCODE_UP] || keys[SDL_SCANCODE_W];
    // Only changes reach the engine, which keeps the keys held until told otherwise.
    if (left != left_ || right != right_) Engine::Input::SetAxisKeys("Horizontal", left, right);
    if (down != down_ || up != up_) Engine::Input::SetAxisKeys("Vertical", down, up);
    left_ = left;
    right_ = right;
    down_ = down;
    up_ = up;
}

} // namespace App
