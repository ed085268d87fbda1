#pragma once
// Runs the gamecafe executable's desktop host under Xvfb and reads its screenshot back. Skipped where the
// build has no desktop host (the sanitizer presets) or the machine has no xvfb-run.
#include "PngImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace DesktopTest {

namespace fs = std::filesystem;

constexpr Rgb kBackground{32, 36, 42}; // the host's clear colour

// Whether `got` is `base` lit by the world's light: every channel darkened by one factor, between the
// ambient light alone and full light.
inline bool IsShadeOf(Rgb got, Rgb base, int tolerance = 4) {
    const double dot = got.r * base.r + got.g * base.g + got.b * base.b;
    const double length = base.r * base.r + base.g * base.g + base.b * base.b;
    if (length == 0) return ColourDistance(got, base) <= tolerance;
    const double k = dot / length;
    const Rgb shaded{static_cast<int>(base.r * k + 0.5), static_cast<int>(base.g * k + 0.5),
                     static_cast<int>(base.b * k + 0.5)};
    return k >= 0.4 && k <= 1.01 && ColourDistance(got, shaded) <= tolerance;
}

// The pixels of a rectangle (top-left origin, x1 and y1 exclusive) that pass a test, and their bounds.
struct PixelBox {
    int count = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // bounds of the found pixels, x1 and y1 exclusive
    double cx = 0, cy = 0;              // their centroid
    bool Overlaps(const PixelBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

template <class Test> PixelBox FindPixels(const PngImage& image, int x0, int y0, int x1, int y1, Test test) {
    PixelBox box{0, x1, y1, x0, y0};
    double sx = 0, sy = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (test(image.At(x, y))) {
                ++box.count;
                sx += x;
                sy += y;
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x + 1);
                box.y1 = std::max(box.y1, y + 1);
            }
    if (box.count > 0) {
        box.cx = sx / box.count;
        box.cy = sy / box.count;
    }
    return box;
}

inline fs::path ExecutableDir() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path();
}

// The gamecafe executable of this build: $GAMECAFE_BIN, else where the build puts it next to the tests.
inline fs::path GameBinary() {
    if (const char* bin = std::getenv("GAMECAFE_BIN"); bin && *bin) return bin;
    return ExecutableDir().parent_path() / "src" / "app" / "gamecafe";
}

inline int Shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string Quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        bin = GameBinary();
        ASSERT_TRUE(fs::exists(bin)) << "gamecafe is not built at " << bin << " (set GAMECAFE_BIN)";
        if (Shell(Quoted(bin) + " --has-desktop") != 0) GTEST_SKIP() << "this build has no desktop host";
        hasXvfb = Shell("command -v xvfb-run >/dev/null && command -v xauth >/dev/null") == 0;
        dir = fs::temp_directory_path() / ("gamecafe-desktop-test-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }

    // Runs the desktop host under Xvfb for `seconds`, saving the screenshot; `env` goes before the command.
    int RunHost(const std::string& env, double seconds, const std::string& extraArgs = "") {
        // Xvfb servers of tests that run at once start their search for a free display apart.
        const int display = 100 + static_cast<int>(::getpid() % 400);
        std::ostringstream command, args;
        command << env << " timeout 120 xvfb-run -a -n " << display << " -s '-screen 0 1280x1200x24'";
        args << "--screenshot " << Quoted(dir / "shot.png") << " --seconds " << seconds << " " << extraArgs;
        return RunGame(command.str(), args.str());
    }

    // Runs gamecafe after `prefix`, with its data in the test's folder, keeping what it printed in `output`.
    int RunGame(const std::string& prefix, const std::string& args) {
        const int code = Shell(prefix + " " + Quoted(bin) + " --data-dir " + Quoted(dir / "data") + " " +
                               args + " > " + Quoted(dir / "out.txt") + " 2>&1");
        std::ifstream in(dir / "out.txt");
        std::stringstream text;
        text << in.rdbuf();
        output = text.str();
        return code;
    }

    // Content of one scene, as the environment that points the game at it.
    std::string WithScene(const char* scene) {
        fs::create_directories(dir / "content" / "scenes");
        std::ofstream(dir / "content" / "build.json") << R"({"scenes": ["Test"]})";
        std::ofstream(dir / "content" / "scenes" / "Test.json") << scene;
        return "GAMECAFE_CONTENT_DIR=" + Quoted(dir / "content");
    }

    // A lit surface: the colour darkened by its light, the same amount on every channel (between the
    // ambient light alone and full light).
    void ExpectShadeOf(const PngImage& image, int x, int y, Rgb base, const char* what) {
        const Rgb got = image.At(x, y);
        EXPECT_TRUE(IsShadeOf(got, base))
            << what << " at (" << x << ", " << y << "): got " << got.r << "," << got.g << "," << got.b
            << ", not a shade of " << base.r << "," << base.g << "," << base.b;
    }

    void ExpectColour(const PngImage& image, int x, int y, Rgb expected, const char* what,
                      int tolerance = 3) {
        const Rgb got = image.At(x, y);
        EXPECT_LE(ColourDistance(got, expected), tolerance)
            << what << " at (" << x << ", " << y << "): got " << got.r << "," << got.g << "," << got.b
            << ", expected " << expected.r << "," << expected.g << "," << expected.b;
    }

    fs::path bin, dir;
    bool hasXvfb = false;
    std::string output;
};

#define REQUIRE_XVFB()                                                                                       \
    if (!hasXvfb) GTEST_SKIP() << "xvfb-run or xauth is missing (Debian packages xvfb, xauth)"

} // namespace DesktopTest
