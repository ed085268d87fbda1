// The headless host plays the first minutes of the demo script from an empty data folder, then starts again
// from the same folder: the second run begins where the first ended.
#include "GameBinary.h"

#include "engine/content/Content.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace CafeTests {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int Count(const std::string& text, const std::string& word) {
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size()))
        ++n;
    return n;
}

// The state printed by the host at quit: "soft S, hard H, level L (experience E), zones Z/N unlocked".
std::string QuitState(const std::string& output) {
    static const std::regex quitLine(
        R"(\[headless\] at quit: (soft \d+, hard \d+, level \d+ \(experience \d+\), zones \d+/\d+ unlocked))");
    std::smatch m;
    return std::regex_search(output, m, quitLine) ? m[1].str() : std::string();
}

class HeadlessRestartTest : public ::testing::Test {
protected:
    void SetUp() override {
        bin = GameBinary();
        ASSERT_TRUE(fs::exists(bin)) << "gamecafe is not built at " << bin << " (set GAMECAFE_BIN)";
        dir = fs::temp_directory_path() / ("gamecafe-restart-test-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Runs the headless host on the test's data folder; returns its exit code and keeps what it printed.
    int Run(const std::string& args, std::string& output) {
        const fs::path out = dir / "out.txt";
        const std::string command = "timeout 300 " + Quoted(bin) + " --headless --data-dir " +
                                    Quoted(dir / "data") + " " + args + " > " + Quoted(out) + " 2>&1";
        const int status = std::system(command.c_str());
        output = ReadFile(out);
        return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path bin, dir;
};

TEST_F(HeadlessRestartTest, DemoUnlocksTheSecondZoneAndASecondRunRestoresIt) {
    const fs::path script = Engine::Content::Root() / "demo" / "first-minutes.input";
    ASSERT_TRUE(fs::exists(script)) << script;

    std::string first;
    ASSERT_EQ(Run("--seconds 300 --seed 3 --input " + Quoted(script), first), 0) << first;
    const std::string analytics = ReadFile(dir / "data" / "analytics.jsonl");
    EXPECT_EQ(Count(analytics, "\"payment_completed\""), 1) << analytics;
    const std::string firstState = QuitState(first);
    ASSERT_FALSE(firstState.empty()) << first;
    EXPECT_NE(firstState.find("zones 2/"), std::string::npos) << firstState;
    EXPECT_NE(firstState.find("level 2"), std::string::npos) << firstState;

    std::string second;
    ASSERT_EQ(Run("--seconds 5 --seed 4", second), 0) << second;
    EXPECT_EQ(QuitState(second), firstState) << second;
    EXPECT_EQ(Count(ReadFile(dir / "data" / "analytics.jsonl"), "\"payment_completed\""), 1)
        << "a zone restored from its record is not paid again";
}

} // namespace
} // namespace CafeTests
