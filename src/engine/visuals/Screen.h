#pragma once
// The screen the game draws to, in pixels: its size and the safe area (the part not covered by notches and
// rounded corners). The default is a 1080 x 1920 portrait phone with no cut-outs; hosts set their own size.
// Runtime::Reset() restores the defaults, so a host sets its size after resetting the runtime.
#include "engine/math/Vector.h"

namespace Engine {

class Screen {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    static int width() { return s_width; }
    static int height() { return s_height; }
    // In pixels, origin at the bottom-left corner.
    static Rect safeArea() { return s_safeArea; }

    // A size that is not positive is refused with a warning. The safe area becomes the full screen again.
    static void SetResolution(int width, int height);
    // Clipped to the screen; an area with nothing on the screen is refused with a warning.
    static void SetSafeArea(Rect area);
    static void Reset();

private:
    static inline int s_width = kDefaultWidth, s_height = kDefaultHeight;
    static inline Rect s_safeArea{0, 0, kDefaultWidth, kDefaultHeight};
};

} // namespace Engine
