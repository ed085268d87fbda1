#include "common/ScriptRunner.h"

#include "Player/Player.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "engine/visuals/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/services/AdsScript.h"
#include "engine/ui/UiDriver.h"

#include <cmath>
#include <ostream>

namespace App {

void ScriptRunner::ApplyDue(double now, std::ostream& out) {
    while (next_ < actions_.size() && actions_[next_].time <= now + 1e-9) Apply(actions_[next_++], out);
    if (walking_) Steer();
}

// The stick moves the player along its input turned by the camera's yaw, so the world direction to the
// point is turned back by that yaw. Within 0.15 units the stick is let go.
void ScriptRunner::Steer() {
    Ostrel::Player* player = Ostrel::Player::Instance();
    if (!player) return;
    const Engine::Vector3 at = player->transform()->position();
    const float dx = walkX_ - at.x, dz = walkZ_ - at.z;
    const float distance = std::sqrt(dx * dx + dz * dz);
    if (distance < 0.15f) {
        walking_ = false;
        Engine::Input::SetAxis("Horizontal", 0);
        Engine::Input::SetAxis("Vertical", 0);
        return;
    }
    const Engine::Camera* camera = Engine::Camera::main();
    const float yaw = camera ? camera->transform()->eulerAngles().y : 0.0f;
    const Engine::Vector3 input = Engine::Quaternion::Euler(0, -yaw, 0) * Engine::Vector3{dx / distance, 0, dz / distance};
    Engine::Input::SetAxis("Horizontal", input.x);
    Engine::Input::SetAxis("Vertical", input.z);
}

void ScriptRunner::Apply(const ScriptAction& a, std::ostream& out) {
    using K = ScriptAction::Kind;
    switch (a.kind) {
    case K::Focus: Engine::Runtime::Get().SendApplicationFocus(a.flag); break;
    case K::Pause: Engine::Runtime::Get().SendApplicationPause(a.flag); break;
    case K::Quit: Engine::Application::Quit(); break;
    case K::WalkTo:
        walking_ = true;
        walkX_ = a.x;
        walkZ_ = a.y;
        break;
    case K::Joystick:
        walking_ = false;
        // The stick reads the engine's axes whenever it is not dragged.
        Engine::Input::SetAxis("Horizontal", a.x);
        Engine::Input::SetAxis("Vertical", a.y);
        break;
    case K::Axis: Engine::Input::SetAxis(a.name, a.x); break;
    case K::Drag:
        // From the panel's centre by (dx, dy) pixels, released at the end.
        if (!Engine::UiDriver::Drag(a.name, {0, 0}, {a.x, a.y}, a.frames))
            out << "[input] line " << a.line << ": no panel named '" << a.name << "' to drag on\n";
        break;
    case K::Ad: {
        // The outcome waits for the next load (load-fails) or show (the others) of that format.
        const Engine::AdFormat format = a.name == "banner"         ? Engine::AdFormat::Banner
                                        : a.name == "interstitial" ? Engine::AdFormat::Interstitial
                                                                   : Engine::AdFormat::Rewarded;
        if (a.outcome == "watched")
            Engine::AdsScript::WatchToEnd(format);
        else if (a.outcome == "skipped")
            Engine::AdsScript::CloseEarly(format);
        else if (a.outcome == "load-fails")
            Engine::AdsScript::NoFill(format);
        else
            Engine::AdsScript::FailOpen(format);
        break;
    }
    case K::Click:
        if (!Engine::UiDriver::Click(a.name))
            out << "[input] line " << a.line << ": no clickable button named '" << a.name << "'\n";
        break;
    }
}

} // namespace App
