/*
 * Holds the screen size and safe area as static state that changes only through the two setters
 * and Reset. A refused value leaves the old state untouched. SetResolution overwrites the safe
 * area, so a host with cut-outs calls SetSafeArea after it, and again after each change of size.
 */
#include "engine/visuals/Screen.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <string>

namespace Engine {
namespace {
const SystemRegistration g_reset(FramePhase::EndOfFrame, 1000, {}, &Screen::Reset);

std::string Describe(Rect r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + ", " +
           std::to_string(r.height) + ")";
}
} // namespace

void Screen::SetResolution(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("Screen: refused the resolution " + std::to_string(width) + " x " +
                     std::to_string(height) + "; keeping " + std::to_string(s_width) + " x " +
                     std::to_string(s_height));
        return;
    }
    s_width = width;
    s_height = height;
    s_safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
}

void Screen::SetSafeArea(Rect area) {
    float xMin = std::max(area.xMin(), 0.0f), yMin = std::max(area.yMin(), 0.0f);
    float xMax = std::min(area.xMax(), static_cast<float>(s_width));
    float yMax = std::min(area.yMax(), static_cast<float>(s_height));
    // Written as a negation so that NaN edges, for which every comparison is false, are refused
    // too.
    if (!(xMax > xMin && yMax > yMin)) {
        Log::Warning("Screen: refused the safe area " + Describe(area) +
                     ", which leaves nothing of the screen");
        return;
    }
    // On a 1080 wide screen, an area from x = -100 to 500 is stored as x = 0 with width 500.
    s_safeArea = {xMin, yMin, xMax - xMin, yMax - yMin};
}

void Screen::Reset() {
    s_width = kDefaultWidth;
    s_height = kDefaultHeight;
    s_safeArea = {0, 0, kDefaultWidth, kDefaultHeight};
}

} // namespace Engine
