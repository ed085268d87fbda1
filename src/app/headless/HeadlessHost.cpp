#include "headless/HeadlessHost.h"

#include "common/GameStart.h"
#include "common/GameStatus.h"
#include "common/ScriptRunner.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <chrono>
#include <cstdio>
#include <ostream>

namespace App {

int RunHeadless(const Options& options, const std::vector<ScriptAction>& script, std::ostream& out) {
    Engine::VirtualClock clock;
    Engine::Time::SetRealClock(clock.Source());
    if (std::string error = StartGame(options); !error.empty()) {
        out << "gamecafe: " << error << "\n";
        return 1;
    }
    const double seconds = options.seconds > 0 ? options.seconds : 120.0;
    ScriptRunner runner(script);
    GameStatusReader status;
    auto realStart = std::chrono::steady_clock::now();
    long long frames = 0;
    int nextMinute = 1;
    while (clock.now < seconds - 1e-9 && !Engine::Application::IsQuitRequested()) {
        clock.Advance(options.frameDt);
        runner.ApplyDue(clock.now, out);
        Engine::Runtime::Get().RunFrame();
        ++frames;
        if (clock.now >= nextMinute * 60.0 - 1e-9) {
            out << "[headless] " << nextMinute << " min simulated, frame " << frames << ", game time "
                << static_cast<int>(Engine::Time::GameTime()) << " s: " << status.Read().ToString() << "\n";
            out.flush();
            ++nextMinute;
        }
    }
    const double simulated = clock.now;
    const size_t objects = Engine::Runtime::Get().ObjectCount();
    const GameStatus finalStatus = status.Read();
    QuitGame();
    double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
    char line[256];
    std::snprintf(line, sizeof line,
                  "[headless] done: %.1f s simulated in %lld frames (%.2f s real), %zu objects at quit, data in %s\n",
                  simulated, frames, real, objects, Engine::Application::PersistentDataPath().string().c_str());
    const double perMinute =
        simulated > 0 ? static_cast<double>(finalStatus.customersServed) * 60.0 / simulated : 0.0;
    char rate[64];
    std::snprintf(rate, sizeof rate, "%.2f customers served per minute", perMinute);
    out << line << "[headless] at quit: " << finalStatus.ToString() << ", " << rate << "\n";
    return 0;
}

} // namespace App
