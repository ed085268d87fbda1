/*
 * Turns the text of an input script into a list of timed actions, or into one error and no
 * actions. LoadInputScript() reads the whole file and passes it to ParseInputScript(), which works
 * line by line: cut the comment, read the time, read the action, then the arguments that action
 * takes. The first bad line ends the parse. Values are checked here, so whoever runs the list gets
 * numbers within range and known words.
 */
#include "common/InputScript.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace App {
namespace {
// Reads one word and accepts it only if strtod uses all of it: "1.5" passes, while "1.5x" stops at
// the 'x' and fails. The isfinite test turns away "nan", "inf" and numbers too large for a double,
// such as 1e999.
bool ReadNumber(std::istringstream& in, double& out) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}
} // namespace

ScriptParseResult ParseInputScript(const std::string& text, const std::string& fileName) {
    ScriptParseResult r;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    double last = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines count too, so the number in an error matches the line in the
        // file.
        ++number;
        // The cut comes before any parsing, so a button or panel name cannot contain '#'.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string first;
        if (!(in >> first)) continue;
        // Clearing the actions keeps a half-read script from being played: a result has either an
        // error or actions, not both.
        auto fail = [&](const std::string& what) {
            r.error = fileName + ":" + std::to_string(number) + ": " + what;
            r.actions.clear();
            return r;
        };
        ScriptAction a;
        a.line = number;
        // The word goes through a stream of its own so that the message can still quote it when it
        // is not a number.
        std::istringstream t(first);
        if (!ReadNumber(t, a.time) || a.time < 0) return fail("expected a time in seconds, found '" + first + "'");
        // Equal times are allowed and keep their order in the file. The runner stops at the first
        // action that is not yet due, so it relies on this order.
        if (a.time < last) return fail("actions must be in time order");
        last = a.time;
        std::string action;
        if (!(in >> action)) return fail("expected an action after the time");
        double x = 0, y = 0;
        if (action == "joystick") {
            a.kind = ScriptAction::Kind::Joystick;
            if (!ReadNumber(in, x) || !ReadNumber(in, y)) return fail("joystick takes two numbers: x y");
            if (std::fabs(x) > 1 || std::fabs(y) > 1) return fail("joystick values go from -1 to 1");
        } else if (action == "walkto") {
            a.kind = ScriptAction::Kind::WalkTo;
            if (!ReadNumber(in, x) || !ReadNumber(in, y)) return fail("walkto takes two numbers: x z");
        } else if (action == "axis") {
            a.kind = ScriptAction::Kind::Axis;
            if (!(in >> a.name) || !ReadNumber(in, x)) return fail("axis takes a name and a value");
            if (std::fabs(x) > 1) return fail("axis values go from -1 to 1");
        } else if (action == "click") {
            a.kind = ScriptAction::Kind::Click;
            // The name is the rest of the line, so it may hold spaces: "2 click Buy Table" gives
            // "Buy Table". Trailing blanks are trimmed next, which also drops the '\r' of a
            // Windows line ending.
            std::getline(in >> std::ws, a.name);
            while (!a.name.empty() && std::isspace(static_cast<unsigned char>(a.name.back()))) a.name.pop_back();
            if (a.name.empty()) return fail("click takes a button name");
        } else if (action == "drag") {
            a.kind = ScriptAction::Kind::Drag;
            double frames = 0;
            if (!ReadNumber(in, x) || !ReadNumber(in, y) || !ReadNumber(in, frames))
                return fail("drag takes dx dy frames and a panel name");
            // The range is tested first, so the cast cannot overflow. The cast then finds
            // fractions: 2.5 becomes 2, which differs, and is refused.
            if (frames < 1 || frames > 600 || frames != static_cast<int>(frames))
                return fail("drag frames go from 1 to 600");
            a.frames = static_cast<int>(frames);
            std::getline(in >> std::ws, a.name);
            while (!a.name.empty() && std::isspace(static_cast<unsigned char>(a.name.back()))) a.name.pop_back();
            if (a.name.empty()) return fail("drag takes dx dy frames and a panel name");
        } else if (action == "focus") {
            a.kind = ScriptAction::Kind::Focus;
            std::string v;
            if (!(in >> v) || (v != "lost" && v != "gained")) return fail("focus takes 'lost' or 'gained'");
            a.flag = v == "gained";
        } else if (action == "pause") {
            a.kind = ScriptAction::Kind::Pause;
            std::string v;
            if (!(in >> v) || (v != "on" && v != "off")) return fail("pause takes 'on' or 'off'");
            a.flag = v == "on";
        } else if (action == "ad") {
            a.kind = ScriptAction::Kind::Ad;
            if (!(in >> a.name >> a.outcome)) return fail("ad takes a format and an outcome");
            if (a.name != "banner" && a.name != "interstitial" && a.name != "rewarded")
                return fail("ad formats are banner, interstitial and rewarded");
            if (a.outcome != "watched" && a.outcome != "skipped" && a.outcome != "load-fails" &&
                a.outcome != "show-fails")
                return fail("ad outcomes are watched, skipped, load-fails and show-fails");
        } else if (action == "quit") {
            a.kind = ScriptAction::Kind::Quit;
        } else {
            return fail("unknown action '" + action + "' (joystick, walkto, axis, click, drag, focus, pause, ad, quit)");
        }
        // For walkto, y carries the floor's z. Actions without numbers leave both at 0.
        a.x = static_cast<float>(x);
        a.y = static_cast<float>(y);
        // Click and drag have already taken the rest of the line as a name; for the others a
        // leftover word is an error.
        if (a.kind != ScriptAction::Kind::Click && a.kind != ScriptAction::Kind::Drag) {
            std::string extra;
            if (in >> extra) return fail("unexpected '" + extra + "' after the action");
        }
        r.actions.push_back(a);
    }
    return r;
}

// An unreadable file comes back as an error without a line number. An empty one gives no actions
// and no error.
ScriptParseResult LoadInputScript(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        ScriptParseResult r;
        r.error = path + ": cannot read the input script";
        return r;
    }
    std::stringstream text;
    text << in.rdbuf();
    return ParseInputScript(text.str(), path);
}

} // namespace App
