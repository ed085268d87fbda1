#pragma once
// PanelPause: the one owner of the pause that panels put on the game. Each panel takes its own hold while it
// is shown; the game is paused while any hold is taken and resumes when the last one goes, so panels that
// pause and resume in any order never leave the game paused with nothing shown. Only a running game is
// paused (a game not started yet stays so), and only a pause made here is undone here.
namespace Engine {
class Object;
}

namespace Ostrel {

class PanelPause {
public:
    // A holder that already holds changes nothing.
    static void Hold(Engine::Object* holder);
    // A holder without a hold changes nothing.
    static void Release(Engine::Object* holder);
    static bool IsHeld(Engine::Object* holder);
    // Holds of live holders; a destroyed holder's hold goes at the next hold or release.
    static int HoldCount();
};

} // namespace Ostrel
