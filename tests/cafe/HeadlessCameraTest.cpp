// The camera in the headless host: after the player has walked, the main camera stands behind and above it.
#include "GameBinary.h"

#include "engine/content/Content.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace CafeTests {
namespace {

namespace fs = std::filesystem;

// The host runs as a child process with a scripted walk, and the test reads the poses it prints
// when it quits. The stick is released at 10.5 s and the run lasts 13 s, so the camera has 2.5 s
// to settle before the line is printed.
TEST(HeadlessCameraTest, AfterThePlayerWalksTheCameraHasFollowedIt) {
    const fs::path bin = GameBinary();
    ASSERT_TRUE(fs::exists(bin)) << "gamecafe is not built at " << bin << " (set GAMECAFE_BIN)";
    // The process id keeps test processes that run at the same time out of each other's folders,
    // and the removal clears what an earlier process with the same id left.
    const fs::path dir = fs::temp_directory_path() / ("gamecafe-camera-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        std::ofstream script(dir / "walk.input");
        script << "8 click Start Button\n9 joystick -1 0\n10.5 joystick 0 0\n";
    }
    const std::string command = "timeout 120 '" + bin.string() + "' --headless --seconds 13 --data-dir '" +
                                (dir / "data").string() + "' --input '" + (dir / "walk.input").string() +
                                "' > '" + (dir / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::stringstream output;
    output << std::ifstream(dir / "out.txt").rdbuf();
    // The folder goes before the first check on the run, because a failed ASSERT returns from the
    // test at once; the output is already in memory by then.
    fs::remove_all(dir);
    ASSERT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << output.str();

    static const std::regex line(
        R"(camera at quit: camera \(([-\d.]+), ([-\d.]+), ([-\d.]+)\), player \(([-\d.]+), ([-\d.]+), ([-\d.]+)\))");
    std::smatch m;
    const std::string text = output.str();
    ASSERT_TRUE(std::regex_search(text, m, line)) << text;
    // Group 0 is the whole match, so v[0] to v[2] hold the camera and v[3] to v[5] the player.
    float v[6];
    for (int i = 0; i < 6; ++i)
        v[i] = std::stof(m[i + 1].str());
    EXPECT_LT(v[3], -3) << "the player walked left from the spawn point at x 0";
    // Behind and above the player, 8 back and 16 up outside rooms (10 and 20 inside).
    const float back = std::hypot(v[0] - v[3], v[2] - v[5]);
    const float up = v[1] - v[4];
    // Distance and height must fit the same pose: 8 with 16 or 10 with 20 passes, 8 with 20 does
    // not.
    EXPECT_TRUE((std::fabs(back - 8) < 0.3f && std::fabs(up - 16) < 0.3f) ||
                (std::fabs(back - 10) < 0.3f && std::fabs(up - 20) < 0.3f))
        << text;
}

} // namespace
} // namespace CafeTests
