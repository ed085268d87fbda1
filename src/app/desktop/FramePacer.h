#pragma once
// Keeps frames at a steady rate where vsync does not: waits out what is left of each frame's share of time,
// on a fixed schedule so that late frames do not push every later one back (a frame later than a whole
// period starts the schedule again).
#include <SDL.h>

namespace App {

class FramePacer {
public:
    explicit FramePacer(double framesPerSecond);
    // Waits until the next frame is due.
    void Wait();

private:
    Uint64 period_;
    Uint64 next_ = 0;
};

} // namespace App
