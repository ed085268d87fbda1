/*
 * Checks the two text parsers that set up a run, one for command-line arguments and one for input
 * scripts, and the runner that carries a script's actions out. Both parsers return an error text
 * beside the parsed values, and an empty error means success, so the tests of good input assert
 * that before they read a value. Refusals are tables of input and complete message, so a reworded
 * message has to be changed here too. The last test passes parsed actions to the runner and reads
 * their effect back from the shared ad script, which it resets before and after use.
 */
#include "common/CommandLine.h"
#include "common/InputScript.h"
#include "common/ScriptRunner.h"

#include "engine/services/AdsScript.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(CommandLine, ReadsEveryOption) {
    // The list starts at the first option, without a program name. Every option has a different
    // value, so two mixed-up fields cannot go unnoticed; 390x844 alone fills two fields, width
    // first.
    auto r = App::ParseCommandLine({"--headless", "--seconds", "30", "--data-dir", "/tmp/d", "--seed", "42",
                                    "--frame-dt", "0.02", "--input", "demo.txt", "--window-size", "390x844"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_DOUBLE_EQ(r.options.seconds, 30);
    EXPECT_EQ(r.options.dataDir, "/tmp/d");
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_DOUBLE_EQ(r.options.frameDt, 0.02);
    EXPECT_EQ(r.options.inputFile, "demo.txt");
    EXPECT_EQ(r.options.windowWidth, 390);
    EXPECT_EQ(r.options.windowHeight, 844);
}

TEST(CommandLine, ReadsTheStartDate) {
    auto r = App::ParseCommandLine({"--headless", "--start-date", "2026-12-31T23:59:00"});
    ASSERT_EQ(r.error, "");
    ASSERT_TRUE(r.options.startDate.has_value());
    // The last field is the part below a second, which the text does not give and which therefore
    // stays zero.
    EXPECT_EQ(*r.options.startDate, (Engine::DateTime{2026, 12, 31, 23, 59, 0, 0}));
    // Without the option the optional stays empty, so a caller can tell "no date given" from a
    // real date.
    EXPECT_FALSE(App::ParseCommandLine({"--headless"}).options.startDate.has_value());
}

TEST(CommandLine, RefusesMalformedArgumentsWithAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // The values sit outside the limits named in their messages: 0 is not positive, a frame time
    // of 1 is above 0.25, 20 is below 64 and 99999 above 16384. 2026-02-30 has the right form but
    // is no calendar day, so the form alone is not enough. An option that ends the list gets the
    // general "needs a value" message, while an empty folder name gets the option's own.
    const Case cases[] = {
        {{"--bogus"}, "unknown argument '--bogus'"},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "ten"}, "--seconds takes a positive number of seconds, not 'ten'"},
        {{"--seconds", "0"}, "--seconds takes a positive number of seconds, not '0'"},
        {{"--seed", "-3"}, "--seed takes a whole number, not '-3'"},
        {{"--frame-dt", "1"}, "--frame-dt takes a number of seconds from 0.001 to 0.25, not '1'"},
        {{"--data-dir", ""}, "--data-dir takes a folder"},
        {{"--start-date", "tomorrow"},
         "--start-date takes a local date and time such as 2026-12-31T23:59:00, not 'tomorrow'"},
        {{"--start-date", "2026-02-30T10:00:00"},
         "--start-date takes a local date and time such as 2026-12-31T23:59:00, not '2026-02-30T10:00:00'"},
        {{"--window-size", "390"},
         "--window-size takes a width and a height in pixels, each from 64 to 16384, as WxH, not '390'"},
        {{"--window-size", "390x"},
         "--window-size takes a width and a height in pixels, each from 64 to 16384, as WxH, not '390x'"},
        {{"--window-size", "-390x844"},
         "--window-size takes a width and a height in pixels, each from 64 to 16384, as WxH, not '-390x844'"},
        {{"--window-size", "20x844"},
         "--window-size takes a width and a height in pixels, each from 64 to 16384, as WxH, not '20x844'"},
        {{"--window-size", "390x99999"},
         "--window-size takes a width and a height in pixels, each from 64 to 16384, as WxH, not "
         "'390x99999'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(App::ParseCommandLine(c.args).error, c.error);
}

TEST(InputScript, ParsesTimedActionsAndSkipsComments) {
    // Ten lines give eight actions, as the comment line and the blank line add none. Two actions
    // may share a time, as the two at 3 do; only going back in time is refused.
    auto r = App::ParseInputScript("# demo\n"
                                   "0.5 joystick 0.5 -1\n"
                                   "1 axis Horizontal -0.25  # trailing comment\n"
                                   "\n"
                                   "2 click Start Button\n"
                                   "2.5 drag 0 150 20 Joystick Panel\n"
                                   "3 focus lost\n"
                                   "3 pause on\n"
                                   "4 walkto -5.2 13\n"
                                   "9 quit\n",
                                   "demo.txt");
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.actions.size(), 8u);
    EXPECT_EQ(r.actions[0].kind, App::ScriptAction::Kind::Joystick);
    EXPECT_FLOAT_EQ(r.actions[0].y, -1);
    // The name ends before the trailing comment. Button and panel names may contain spaces, since
    // they take the rest of their line.
    EXPECT_EQ(r.actions[1].name, "Horizontal");
    EXPECT_EQ(r.actions[2].name, "Start Button");
    EXPECT_EQ(r.actions[3].name, "Joystick Panel");
    // In "drag 0 150 20 Joystick Panel" the numbers are dx, dy and frames, so 150 lands in y and
    // 20 in frames.
    EXPECT_FLOAT_EQ(r.actions[3].y, 150);
    EXPECT_EQ(r.actions[3].frames, 20);
    // One flag serves both switches: "focus lost" clears it and "pause on" sets it.
    EXPECT_FALSE(r.actions[4].flag);
    EXPECT_TRUE(r.actions[5].flag);
    EXPECT_EQ(r.actions[6].kind, App::ScriptAction::Kind::WalkTo);
    EXPECT_FLOAT_EQ(r.actions[6].x, -5.2f);
    // The second number of walkto is a z on the ground, but it is carried in the action's y.
    EXPECT_FLOAT_EQ(r.actions[6].y, 13);
    EXPECT_DOUBLE_EQ(r.actions[7].time, 9);
}

TEST(InputScript, RefusesBadLinesNamingFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The line number counts from 1 and names the line at fault: in "2 quit" followed by "1 quit"
    // each line is valid alone, and the second is blamed for going back in time.
    const Case cases[] = {
        {"soon quit", "s.txt:1: expected a time in seconds, found 'soon'"},
        {"1 dance", "s.txt:1: unknown action 'dance' (joystick, walkto, axis, click, drag, focus, pause, ad, quit)"},
        {"1 ad video watched", "s.txt:1: ad formats are banner, interstitial and rewarded"},
        {"1 ad rewarded maybe", "s.txt:1: ad outcomes are watched, skipped, load-fails and show-fails"},
        {"1 ad rewarded", "s.txt:1: ad takes a format and an outcome"},
        {"1 ad rewarded watched twice", "s.txt:1: unexpected 'twice' after the action"},
        {"1 drag 0 10 0 Panel", "s.txt:1: drag frames go from 1 to 600"},
        {"1 drag 0 10 5", "s.txt:1: drag takes dx dy frames and a panel name"},
        {"1 joystick 2 0", "s.txt:1: joystick values go from -1 to 1"},
        {"2 quit\n1 quit", "s.txt:2: actions must be in time order"},
        {"1 focus maybe", "s.txt:1: focus takes 'lost' or 'gained'"},
        {"1 quit now", "s.txt:1: unexpected 'now' after the action"},
        {"1 click", "s.txt:1: click takes a button name"},
        {"1 walkto 3", "s.txt:1: walkto takes two numbers: x z"},
    };
    for (const Case& c : cases) {
        auto r = App::ParseInputScript(c.text, "s.txt");
        EXPECT_EQ(r.error, c.error) << c.text;
        // A script is taken whole or not at all: even when its first line was good, as in the time
        // order case, no action is handed over.
        EXPECT_TRUE(r.actions.empty());
    }
}

} // namespace

namespace {

TEST(ScriptRunner, AnAdActionDecidesTheNextAdOfItsFormat) {
    auto r = App::ParseInputScript("1 ad rewarded watched\n"
                                   "1 ad rewarded skipped\n"
                                   "1 ad rewarded show-fails\n"
                                   "1 ad interstitial load-fails\n",
                                   "ads.txt");
    ASSERT_EQ(r.error, "");
    // The ad script is static and shared by the whole process, so outcomes left by an earlier test
    // would be taken first.
    Engine::AdsScript::Reset();
    std::ostringstream out;
    App::ScriptRunner runner(r.actions);
    // All four actions are due at 1, so at 0.5 none may be applied; a load that nothing was
    // scripted for is answered with Fill.
    runner.ApplyDue(0.5, out);
    EXPECT_EQ(Engine::AdsScript::TakeLoad(Engine::AdFormat::Interstitial).outcome, Engine::AdLoadOutcome::Fill)
        << "not yet due";
    // An action is due at its exact time, not only after it.
    runner.ApplyDue(1, out);
    // In the script's order: watched, then skipped, then a failed show.
    EXPECT_EQ(Engine::AdsScript::TakeShow(Engine::AdFormat::Rewarded).outcome, Engine::AdShowOutcome::WatchedToEnd);
    EXPECT_EQ(Engine::AdsScript::TakeShow(Engine::AdFormat::Rewarded).outcome, Engine::AdShowOutcome::ClosedEarly);
    EXPECT_EQ(Engine::AdsScript::TakeShow(Engine::AdFormat::Rewarded).outcome, Engine::AdShowOutcome::OpenFails);
    // The scripted failure serves one load only; the next one falls back to Fill.
    EXPECT_EQ(Engine::AdsScript::TakeLoad(Engine::AdFormat::Interstitial).outcome, Engine::AdLoadOutcome::NoFill);
    EXPECT_EQ(Engine::AdsScript::TakeLoad(Engine::AdFormat::Interstitial).outcome, Engine::AdLoadOutcome::Fill);
    EXPECT_EQ(out.str(), "");
    Engine::AdsScript::Reset();
}

} // namespace
