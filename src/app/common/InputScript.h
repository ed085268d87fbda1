#pragma once
// A script of timed actions for the hosts: one action a line, "<seconds> <action> [arguments]", in time
// order; '#' starts a comment. The actions are listed in the README.
#include <string>
#include <vector>

namespace App {

struct ScriptAction {
    enum class Kind { Joystick, Axis, Click, Drag, Focus, Pause, Quit, WalkTo, Ad };
    double time = 0;
    Kind kind = Kind::Quit;
    std::string name;    // axis or button name; ad: the format
    std::string outcome; // ad: watched, skipped, load-fails, show-fails
    float x = 0, y = 0; // walkto: the floor point (x, z)
    int frames = 0;    // drag: over how many frames
    bool flag = false; // focus gained / paused
    int line = 0;
};

struct ScriptParseResult {
    std::vector<ScriptAction> actions;
    std::string error; // "file:line: what" when the script cannot be used
};

ScriptParseResult ParseInputScript(const std::string& text, const std::string& fileName);
ScriptParseResult LoadInputScript(const std::string& path);

} // namespace App
