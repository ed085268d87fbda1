#pragma once
// The audio listener's global pause: while paused no sound of the game is heard. It is all the game asks
// of audio (the sound switch of the settings). Every write is recorded in order, so tests can tell "set to
// false" from "never set". Main thread only; the runtime reset (and ResetForTests) unpauses and forgets the
// writes.
#include <vector>

namespace Engine {

class AudioListener {
public:
    static bool pause();
    static void SetPause(bool paused);

    // The values written by SetPause, in order.
    static const std::vector<bool>& PauseWrites();

    static void ResetForTests();
};

} // namespace Engine
