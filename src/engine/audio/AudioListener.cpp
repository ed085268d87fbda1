/*
 * Keeps one pause flag and a log of the values written to it, repeated ones included, until a
 * reset clears both; the log sits in a function so that it exists on first use.
 */
#include "engine/audio/AudioListener.h"

#include "engine/core/Runtime.h"

namespace Engine {
namespace {

bool g_paused = false;

std::vector<bool>& Writes() {
    static std::vector<bool> writes;
    return writes;
}

const SystemRegistration g_reset(FramePhase::EndOfFrame, 1000, {}, &AudioListener::ResetForTests);

} // namespace

bool AudioListener::pause() {
    return g_paused;
}

void AudioListener::SetPause(bool paused) {
    g_paused = paused;
    Writes().push_back(paused);
}

const std::vector<bool>& AudioListener::PauseWrites() {
    return Writes();
}

void AudioListener::ResetForTests() {
    g_paused = false;
    Writes().clear();
}

} // namespace Engine
