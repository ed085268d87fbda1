#include "desktop/FramePacer.h"

namespace App {

FramePacer::FramePacer(double framesPerSecond)
    : period_(static_cast<Uint64>(static_cast<double>(SDL_GetPerformanceFrequency()) / framesPerSecond)) {}

void FramePacer::Wait() {
    const Uint64 now = SDL_GetPerformanceCounter();
    if (next_ == 0 || now > next_ + period_) {
        next_ = now + period_;
        return;
    }
    if (now < next_) {
        // Whole milliseconds: an oversleep is made up by the next frame's shorter wait.
        const Uint64 ms = (next_ - now) * 1000 / SDL_GetPerformanceFrequency();
        if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
    }
    next_ += period_;
}

} // namespace App
