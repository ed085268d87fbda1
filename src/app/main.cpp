// gamecafe: the game's executable. Without a desktop host in the build, or with --headless, it runs headless.
#include "common/CommandLine.h"
#include "common/ExitStatus.h"
#include "common/InputScript.h"
#include "engine/core/Application.h"
#include "headless/HeadlessHost.h"

#include <iostream>

#if GAMECAFE_HAS_DESKTOP
#include "desktop/DesktopHost.h"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    App::ParseResult parsed = App::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << "gamecafe: " << parsed.error << "\n" << App::Usage();
        return App::UsageError;
    }
    const App::Options& o = parsed.options;
    if (o.help) {
        std::cout << App::Usage();
        return 0;
    }
    if (o.version) {
        std::cout << "gamecafe " << Engine::Application::Version() << "\n";
        return 0;
    }
    // Answers through the exit status alone, without starting the game. The macro is used as a
    // value here, so it has to be defined as 0 or 1 even in a build without the desktop host.
    if (o.hasDesktop) return GAMECAFE_HAS_DESKTOP ? App::Success : App::NoDesktop;

    // Stays empty without an input file. The script is loaded before either host starts, so a
    // script that fails to load ends the program with a usage error and no game run.
    std::vector<App::ScriptAction> script;
    if (!o.inputFile.empty()) {
        App::ScriptParseResult s = App::LoadInputScript(o.inputFile);
        if (!s.error.empty()) {
            std::cerr << "gamecafe: " << s.error << "\n";
            return App::UsageError;
        }
        script = std::move(s.actions);
    }
#if GAMECAFE_HAS_DESKTOP
    if (!o.headless) return App::RunDesktop(o, script, std::cout);
#else
    // Only a notice: control falls through to the headless run below.
    if (!o.headless) std::cout << "gamecafe: this build has no desktop host; running headless.\n";
#endif
    return App::RunHeadless(o, script, std::cout);
}
