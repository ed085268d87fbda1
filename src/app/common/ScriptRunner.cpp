#include "common/ScriptRunner.h"

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"

#include <ostream>

namespace App {

void ScriptRunner::ApplyDue(double now, std::ostream& out) {
    while (next_ < actions_.size() && actions_[next_].time <= now + 1e-9) Apply(actions_[next_++], out);
}

void ScriptRunner::Apply(const ScriptAction& a, std::ostream& out) {
    using K = ScriptAction::Kind;
    switch (a.kind) {
    case K::Focus: Engine::Runtime::Get().SendApplicationFocus(a.flag); break;
    case K::Pause: Engine::Runtime::Get().SendApplicationPause(a.flag); break;
    case K::Quit: Engine::Application::Quit(); break;
    case K::Joystick:
    case K::Axis:
    case K::Click:
        out << "[input] line " << a.line << ": this action needs the interface module\n";
        break;
    }
}

} // namespace App
