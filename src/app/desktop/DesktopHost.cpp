/*
 * Runs the game in a window, or headless when no window can be opened. RunDesktop() owns the
 * window and lends it to Play(), whose loop has a fixed order: poll input, apply due script
 * actions, run the engine's frame, draw, take a screenshot if it is due, present, wait. The quit
 * request is tested only between frames, so a frame that has started is also drawn and presented.
 * Problems become lines on `out` and a nonzero exit code where they spoil the run.
 */
#include "desktop/DesktopHost.h"

#include "common/ExitStatus.h"
#include "common/GameStart.h"
#include "common/ScriptRunner.h"
#include "desktop/DesktopInput.h"
#include "desktop/DesktopWindow.h"
#include "desktop/FramePacer.h"
#include "desktop/GameView.h"
#include "desktop/PngWriter.h"
#include "engine/core/Application.h"
#include "engine/core/Failures.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "headless/HeadlessHost.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <ostream>

namespace App {
namespace {

constexpr double kFrameCap = 60.0;
// With vsync the present waits for the display; this cap only guards against drivers that claim vsync and
// do not wait.
constexpr double kFrameCapWithVsync = 240.0;
constexpr double kDefaultScreenshotSeconds = 3.0;

// Reads the back buffer, so it has to run after the frame is drawn and before Present() swaps the
// buffers. Returns an empty string on success.
std::string TakeScreenshot(const DesktopWindow& window, const std::string& file) {
    std::vector<std::uint8_t> rgb;
    std::string error;
    if (!window.ReadPixels(rgb, error)) return error;
    return WritePng(file, window.pixelWidth(), window.pixelHeight(), rgb);
}

int Play(DesktopWindow& window, const Options& options, const std::vector<ScriptAction>& script,
         std::ostream& out) {
    // Lives inside Play(), so it is destroyed while the caller's window and its OpenGL context
    // still exist.
    GameView picture;
    std::string font;
    if (std::string error = picture.Init(font); !error.empty()) {
        out << "gamecafe: cannot draw with OpenGL: " << error << "\n";
        return 1;
    }
    if (std::string error = StartGame(options); !error.empty()) {
        out << "gamecafe: " << error << "\n";
        return StatusOfFailures();
    }
    const bool screenshot = !options.screenshotFile.empty();
    double seconds = options.seconds; // not positive: until the window is closed
    // A screenshot needs a moment to be taken at: without a positive --seconds it is 3.0, while a
    // given 10 stays 10.
    if (screenshot && seconds <= 0) seconds = kDefaultScreenshotSeconds;
    out << "[desktop] window " << window.pixelWidth() << "x" << window.pixelHeight() << " ("
        << window.videoDriver() << "), renderer " << window.rendererName()
        << (window.vsync() ? " with vsync" : ", frames capped at 60 a second") << ", "
        << (font.empty() ? "no font found: texts are not drawn" : "font " + font) << "\n";
    out.flush();

    DesktopInput input(window);
    ScriptRunner runner(script);
    FramePacer pacer(window.vsync() ? kFrameCapWithVsync : kFrameCap);
    int exitCode = 0;
    size_t failuresShown = 0;
    bool screenshotTaken = false;
    long long frames = 0;
    double now = 0;
    const auto start = std::chrono::steady_clock::now();
    while (!Engine::Application::IsQuitRequested()) {
        // Texts are kept as textures between frames, so they have to be dropped once Poll()
        // reports the textures lost.
        if (input.Poll()) picture.ForgetTexts();
        // Taken once a frame, so the script, the time limit and the closing report use the same
        // clock reading.
        now = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Comes before RunFrame() so that this frame already sees the script's input.
        runner.ApplyDue(now, out);
        Engine::Runtime::Get().RunFrame();
        ++frames;
        // A failure that costs progress is shown in the window's title until the game ends.
        if (Engine::Failures::Count() != failuresShown) {
            failuresShown = Engine::Failures::Count();
            if (std::optional<std::string> notice = FailureNotice())
                if (SDL_Window* shown = SDL_GL_GetCurrentWindow())
                    SDL_SetWindowTitle(shown, ("Game Café: " + *notice).c_str());
        }

        const FrameCount count = picture.Draw(window.pixelWidth(), window.pixelHeight());

        // Tested after the drawing, so the picture shows the frame at or just past the limit: with
        // 3.0, a frame at 2.99 goes by and one at 3.01 is saved.
        if (seconds > 0 && now >= seconds) {
            if (screenshot) {
                if (std::string error = TakeScreenshot(window, options.screenshotFile); !error.empty()) {
                    out << "gamecafe: screenshot not saved: " << error << "\n";
                    exitCode = 1;
                } else {
                    char line[512];
                    std::snprintf(
                        line, sizeof line,
                        "[desktop] screenshot %s (%dx%d) after %.1f s: %d shapes, %d images, %d texts\n",
                        options.screenshotFile.c_str(), window.pixelWidth(), window.pixelHeight(), now,
                        count.shapes, count.ui.images, count.ui.texts);
                    out << line;
                }
                screenshotTaken = true;
            }
            Engine::Application::Quit();
        }
        window.Present();
        pacer.Wait();
    }
    // Closing the window or a scripted quit can end the loop early. A missing picture then counts
    // as a failed run.
    if (screenshot && !screenshotTaken) {
        out << "gamecafe: the game quit before the screenshot was due\n";
        exitCode = 1;
    }
    // Counted before QuitGame(), while the game's objects are still there.
    const size_t objects = Engine::Runtime::Get().ObjectCount();
    QuitGame();
    char line[512];
    std::snprintf(line, sizeof line,
                  "[desktop] done: %.1f s played in %lld frames, %zu objects at quit, data in %s\n", now,
                  frames, objects, Engine::Application::PersistentDataPath().string().c_str());
    out << line;
    if (std::optional<std::string> notice = FailureNotice()) std::cerr << "gamecafe: " << *notice << "\n";
    // A failed screenshot takes precedence; otherwise the engine's recorded failures decide the
    // code.
    return exitCode != 0 ? exitCode : StatusOfFailures();
}

} // namespace

int RunDesktop(const Options& options, const std::vector<ScriptAction>& script, std::ostream& out) {
    Engine::Time::SetRealClock({}); // the steady clock
    std::string error;
    {
        // The block ends the window's life before the headless run below, so SDL is already shut
        // down by then.
        DesktopWindow window;
        error = window.Open("Game Café", options.windowWidth, options.windowHeight);
        if (error.empty()) return Play(window, options, script, out);
    }
    out << "gamecafe: " << error << "\n";
    // The headless run is no substitute when a picture was asked for, so this ends with an error
    // instead.
    if (!options.screenshotFile.empty()) return 1;
    out << "gamecafe: running headless instead.\n";
    return RunHeadless(options, script, out);
}

} // namespace App
