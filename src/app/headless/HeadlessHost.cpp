/*
 * Steps the game on a simulated clock that the loop itself advances, so game time depends on the
 * frame step and not on the machine's speed. Each pass moves the clock, applies the script actions
 * that are due, runs one engine frame and then reports from the state it left. The run ends at the
 * time limit or when the game asks to quit. The final figures are gathered before quitting and
 * printed after it.
 */
#include "headless/HeadlessHost.h"

#include "Player/Player.h"
#include "common/EarningsByKind.h"
#include "common/ExitStatus.h"
#include "common/GameStart.h"
#include "common/DailyReport.h"
#include "common/GameStatus.h"
#include "common/ScriptRunner.h"
#include "engine/async/WorkerPool.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/visuals/Camera.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <ostream>

namespace App {
namespace {

// Where the main camera and the player stand at the end of the run, to show that the camera followed.
std::string CameraPose() {
    const Engine::Camera* camera = Engine::Camera::main();
    const Ostrel::Player* player = Ostrel::Player::Instance();
    if (!camera || !player) return "no camera or no player";
    const Engine::Vector3 c = camera->transform()->position();
    const Engine::Vector3 p = player->transform()->position();
    char text[160];
    std::snprintf(text, sizeof text, "camera (%.2f, %.2f, %.2f), player (%.2f, %.2f, %.2f)", c.x, c.y, c.z,
                  p.x, p.y, p.z);
    return text;
}

} // namespace

int RunHeadless(const Options& options, const std::vector<ScriptAction>& script, std::ostream& out) {
    Engine::VirtualClock clock;
    // Installed before StartGame, so that startup already reads simulated time.
    Engine::Time::SetRealClock(clock.Source());
    if (options.startDate) {
        const Engine::DateTime start = *options.startDate;
        // The date moves with the simulated clock: at 90 simulated seconds it is the start date
        // plus 90 seconds.
        Engine::Time::SetLocalClock([start, &clock] { return start.AddSeconds(clock.now); });
    }
    DailyReport daily;
    if (std::string error = StartGame(options); !error.empty()) {
        out << "gamecafe: " << error << "\n";
        std::cerr << "gamecafe: " << error << "\n";
        return StatusOfFailures();
    }
    // Zero or a negative length falls back to 120 simulated seconds.
    const double seconds = options.seconds > 0 ? options.seconds : 120.0;
    ScriptRunner runner(script);
    GameStatusReader status;
    EarningsByKind earnings;
    auto realStart = std::chrono::steady_clock::now();
    long long frames = 0;
    int nextMinute = 1;
    double nextScan = 5.0;
    // The tolerance absorbs rounding in the summed steps: a clock at 119.9999999999 counts as 120
    // and gets no extra frame.
    while (clock.now < seconds - 1e-9 && !Engine::Application::IsQuitRequested()) {
        clock.Advance(options.frameDt);
        // Comes before RunFrame, so that the frame at this time already sees the actions due by
        // then.
        runner.ApplyDue(clock.now, out);
        // File work started in a frame finishes within it, so that a seed and a script play the same run
        // however busy the machine is.
        Engine::WorkerPool::WaitIdle();
        Engine::Runtime::Get().RunFrame();
        Engine::WorkerPool::WaitIdle();
        ++frames;
        daily.PrintWhenDue(out);
        // Targets appear with the café scene; a scan every five seconds picks them up.
        if (clock.now >= nextScan) {
            earnings.Scan();
            nextScan += 5.0;
        }
        // With the same tolerance, a 120 s run still reports its second minute in its last frame.
        if (clock.now >= nextMinute * 60.0 - 1e-9) {
            out << "[headless] " << nextMinute << " min simulated, frame " << frames << ", game time "
                << static_cast<int>(Engine::Time::GameTime()) << " s: " << status.Read().ToString() << "\n";
            out.flush();
            ++nextMinute;
        }
    }
    const double simulated = clock.now;
    // Read before QuitGame, so that the summary describes the game while it still runs.
    const size_t objects = Engine::Runtime::Get().ObjectCount();
    const GameStatus finalStatus = status.Read();
    const std::string earned = earnings.ToString();
    const std::string cameraPose = CameraPose();
    QuitGame();
    // The start-date lambda refers to the local clock; it is dropped only after QuitGame, so that
    // quitting still sees the simulated date.
    Engine::Time::SetLocalClock({});
    double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
    char line[256];
    std::snprintf(
        line, sizeof line,
        "[headless] done: %.1f s simulated in %lld frames (%.2f s real), %zu objects at quit, data in %s\n",
        simulated, frames, real, objects, Engine::Application::PersistentDataPath().string().c_str());
    // For example, 30 customers in 120 s give 30 * 60 / 120 = 15.00; a run that quit before its
    // first frame reports 0.
    const double perMinute =
        simulated > 0 ? static_cast<double>(finalStatus.customersServed) * 60.0 / simulated : 0.0;
    char rate[64];
    std::snprintf(rate, sizeof rate, "%.2f customers served per minute", perMinute);
    out << line << "[headless] at quit: " << finalStatus.ToString() << ", " << rate << "\n";
    out << "[headless] camera at quit: " << cameraPose << "\n";
    out << "[headless] earned by kind: " << earned << "\n";
    if (std::optional<std::string> notice = FailureNotice()) std::cerr << "gamecafe: " << *notice << "\n";
    return StatusOfFailures();
}

} // namespace App
