/*
 * Checks that every analytics call made here, accepted or refused, is kept in memory as an event
 * and also written as one JSON line to analytics.jsonl in the test's folder. Analytics is static,
 * so the fixture resets it around each test and fixes the clock to make whole lines comparable.
 * The build must be set before Initialize, and events count as accepted only after it; Initialize
 * also reads the remote configuration. Clear empties the memory but not the file, so tests that
 * compare the two first remove the line Initialize left there.
 */
#include "engine/services/Analytics.h"
#include "engine/core/Time.h"
#include "io/TempDataFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <thread>

namespace {

using Engine::Analytics;
using Engine::AnalyticsEventKind;
using Engine::GAAdAction;
using Engine::GAAdType;
using Engine::GAErrorSeverity;
using Engine::GAProgressionStatus;
using Engine::GAResourceFlowType;
using Engine::GATrackingAuthorizationStatus;
using TestSupport::ReadLines;
using TestSupport::WriteText;

// The opening of every expected line, up to and including the comma after the time. It must match
// the moment set in the fixture's constructor.
constexpr const char* kStamp = R"({"time":"2024-05-01T09:30:15.250",)";

// The folder and the log capture are members, so they exist before the constructor's body runs and
// are destroyed only after the destructor's body. Both resets therefore happen while the folder is
// still there.
class AnalyticsTest : public ::testing::Test {
protected:
    AnalyticsTest() {
        Analytics::ResetForTests();
        // A constant clock gives all events of a test the same time, so their order has to be
        // checked by position and not by time.
        Engine::Time::SetLocalClock([] { return Engine::DateTime{2024, 5, 1, 9, 30, 15, 250}; });
    }
    ~AnalyticsTest() override {
        Analytics::ResetForTests();
        // An empty function takes the fixed clock away again, so that it does not carry over into
        // later tests in the same process.
        Engine::Time::SetLocalClock({});
    }

    std::vector<std::string> FileLines() const { return ReadLines(folder / "analytics.jsonl"); }
    // Turns the events in memory into the same text form as the file, so the two can be compared
    // line by line.
    std::vector<std::string> EventLines() const {
        std::vector<std::string> lines;
        for (const auto& event : Analytics::Events())
            lines.push_back(event.ToJsonLine());
        return lines;
    }

    TestSupport::TempDataFolder folder;
    TestSupport::CapturedLog log;
};

TEST_F(AnalyticsTest, StartUpSetsTheBuildAndInitializes) {
    EXPECT_FALSE(Analytics::IsInitialized());
    // The order matters: after Initialize a build is refused. Both calls are recorded as events of
    // their own, so the file holds two lines.
    Analytics::SetBuild("0.1.0");
    Analytics::Initialize();
    EXPECT_TRUE(Analytics::IsInitialized());
    EXPECT_EQ(Analytics::Build(), "0.1.0");
    EXPECT_EQ(FileLines(),
              (std::vector<std::string>{std::string(kStamp) + R"("kind":"setBuild","build":"0.1.0"})",
                                        std::string(kStamp) + R"("kind":"initialize"})"}));
    EXPECT_TRUE(log.Warnings().empty());
}

// Every call form, in the order made, in memory and in the file, with the exact line written.
TEST_F(AnalyticsTest, EveryCallFormIsRecordedInOrderAndWrittenAsAJsonLine) {
    Analytics::Initialize();
    // Drops the initialize event from memory so that the events match the cases one to one. Its
    // line stays in the file.
    Analytics::Clear();
    // Each case pairs a call with the rest of its line after the stamp. A score or value is
    // written only when one was passed: "hc_earn" with 0 gives "score":0, while "installed" alone
    // has no score field. An empty placement is still written, as "".
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[] { Analytics::AddProgressionEvent(GAProgressionStatus::Complete, "installed"); },
         R"("kind":"progression","status":"Complete","parts":["installed"]})"},
        {[] {
             Analytics::AddProgressionEvent(GAProgressionStatus::Start, "ad_interaction",
                                            "first_rewarded_ad");
         },
         R"("kind":"progression","status":"Start","parts":["ad_interaction","first_rewarded_ad"]})"},
        {[] {
             Analytics::AddProgressionEvent(GAProgressionStatus::Fail, "Cafe01", "payment_completed",
                                            "unlock_pc");
         },
         R"("kind":"progression","status":"Fail","parts":["Cafe01","payment_completed","unlock_pc"]})"},
        {[] { Analytics::AddProgressionEvent(GAProgressionStatus::Complete, "hc_earn", 0); },
         R"("kind":"progression","status":"Complete","parts":["hc_earn"],"score":0})"},
        {[] {
             // The number after two parts is the score, not a third part, so parts holds two texts
             // and 42 stands apart.
             Analytics::AddProgressionEvent(GAProgressionStatus::Complete, "player_snapshot", "offline_time",
                                            42);
         },
         R"("kind":"progression","status":"Complete","parts":["player_snapshot","offline_time"],"score":42})"},
        {[] { Analytics::AddProgressionEvent(GAProgressionStatus::Complete, "a", "b", "c", -5); },
         R"("kind":"progression","status":"Complete","parts":["a","b","c"],"score":-5})"},
        {[] { Analytics::AddDesignEvent("tutorial_done"); }, R"("kind":"design","id":"tutorial_done"})"},
        {[] { Analytics::AddDesignEvent("int_ad_revenue_USD", 0.0125); },
         R"("kind":"design","id":"int_ad_revenue_USD","value":0.0125})"},
        {[] {
             Analytics::AddAdEvent(GAAdAction::Clicked, GAAdType::Interstitial, "mediation", "interstitial");
         },
         R"("kind":"ad","action":"Clicked","type":"Interstitial","sdk":"mediation","placement":"interstitial"})"},
        {[] { Analytics::AddAdEvent(GAAdAction::FailedShow, GAAdType::RewardedVideo, "mediation", ""); },
         R"("kind":"ad","action":"FailedShow","type":"RewardedVideo","sdk":"mediation","placement":""})"},
        {[] {
             Analytics::AddAdEvent(GAAdAction::RewardReceived, GAAdType::RewardedVideo, "mediation",
                                   "rewarded");
         },
         R"("kind":"ad","action":"RewardReceived","type":"RewardedVideo","sdk":"mediation","placement":"rewarded"})"},
        {[] {
             // The float must be written as 1.1. Widened to double first, it would print as about
             // 1.10000002. Amounts are fractional numbers, so the whole amount 250 in the next
             // case appears as 250.0.
             Analytics::AddResourceEvent(GAResourceFlowType::Source, "hard", 1.1f, "reward", "daily_bonus");
         },
         R"("kind":"resource","flow":"Source","currency":"hard","amount":1.1,"itemType":"reward","itemId":"daily_bonus"})"},
        {[] { Analytics::AddResourceEvent(GAResourceFlowType::Sink, "soft", 250, "zone", "pc_room"); },
         R"("kind":"resource","flow":"Sink","currency":"soft","amount":250.0,"itemType":"zone","itemId":"pc_room"})"},
        {[] { Analytics::AddErrorEvent(GAErrorSeverity::Error, "Both main and backup files corrupted"); },
         R"("kind":"error","severity":"Error","message":"Both main and backup files corrupted"})"},
        {[] { Analytics::AddErrorEvent(GAErrorSeverity::Critical, "quote \" and line\nend"); },
         R"("kind":"error","severity":"Critical","message":"quote \" and line\nend"})"},
    };
    std::vector<std::string> expected;
    for (const auto& [call, line] : cases) {
        // All calls run before anything is compared, so the check also covers their order and not
        // just the single lines.
        call();
        expected.push_back(kStamp + line);
    }
    EXPECT_EQ(EventLines(), expected);
    auto lines = FileLines();
    // One line more than the cases, from Initialize. The count also shows that the line break
    // inside the last message was escaped; a raw one would have split that record in two.
    ASSERT_EQ(lines.size(), expected.size() + 1);
    lines.erase(lines.begin()); // the initialize line
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(AnalyticsTest, RecordedEventsCarryTheirFields) {
    Analytics::Initialize();
    Analytics::AddProgressionEvent(GAProgressionStatus::Complete, "player_snapshot", "rv_count", 3);
    Analytics::AddDesignEvent("banner_ad_revenue_EUR", 0.5);
    auto events = Analytics::Events();
    // Event 0 is the Initialize call itself, so the two calls made after it are at 1 and 2.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].kind, AnalyticsEventKind::Progression);
    EXPECT_EQ(events[1].status, GAProgressionStatus::Complete);
    EXPECT_EQ(events[1].parts, (std::vector<std::string>{"player_snapshot", "rv_count"}));
    EXPECT_EQ(events[1].score, 3);
    EXPECT_TRUE(events[1].Accepted());
    EXPECT_EQ(events[2].eventId, "banner_ad_revenue_EUR");
    EXPECT_EQ(events[2].value, 0.5);
    EXPECT_EQ(events[2].time, (Engine::DateTime{2024, 5, 1, 9, 30, 15, 250}));

    Analytics::Clear();
    EXPECT_TRUE(Analytics::Events().empty());
    // Three lines remain: the initialize line and the two events.
    EXPECT_EQ(FileLines().size(), 3u) << "Clear keeps the file";
}

// The real SDK drops events sent before it starts; the stand-in records them, marked, so tests see them.
TEST_F(AnalyticsTest, EventsBeforeInitializeAreRecordedAsDropped) {
    // The early event is not held back and sent later. It stays refused after Initialize, which is
    // recorded as event 1, and only the event at index 2 is accepted.
    Analytics::AddProgressionEvent(GAProgressionStatus::Complete, "game_ready");
    Analytics::Initialize();
    Analytics::AddProgressionEvent(GAProgressionStatus::Complete, "app_initialization");

    auto events = Analytics::Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].rejected, "not initialized");
    EXPECT_TRUE(events[2].Accepted());
    // A refused call keeps all its fields in the file and gains the reason as a last field, so the
    // line still shows what was asked for.
    EXPECT_EQ(
        FileLines()[0],
        std::string(kStamp) +
            R"("kind":"progression","status":"Complete","parts":["game_ready"],"rejected":"not initialized"})");
    EXPECT_EQ(log.Warnings(),
              std::vector<std::string>{"Analytics dropped a progression call: not initialized"});
}

TEST_F(AnalyticsTest, CallsTheSdkRefusesAreRecordedWithTheReason) {
    Analytics::Initialize();
    // The file still starts with the initialize line at index 0, so case n is file line n when
    // counting from 1. The NaN value is the fifth case and is therefore read from index 5 below.
    Analytics::Clear();
    // The event cases each have one bad argument, so the reason can come from nothing else. The
    // last two cases are refused only because Initialize has already run.
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[] { Analytics::AddProgressionEvent(GAProgressionStatus::Undefined, "a"); }, "undefined status"},
        {[] { Analytics::AddProgressionEvent(GAProgressionStatus::Complete, ""); }, "empty progression part"},
        {[] { Analytics::AddProgressionEvent(GAProgressionStatus::Complete, "a", "", "c"); },
         "empty progression part"},
        {[] { Analytics::AddDesignEvent(""); }, "empty event id"},
        {[] { Analytics::AddDesignEvent("x", std::nan("")); }, "value is not a finite number"},
        {[] { Analytics::AddAdEvent(GAAdAction::Undefined, GAAdType::Interstitial, "s", "p"); },
         "undefined ad action"},
        {[] { Analytics::AddAdEvent(GAAdAction::Clicked, GAAdType::Undefined, "s", "p"); },
         "undefined ad type"},
        {[] { Analytics::AddResourceEvent(GAResourceFlowType::Undefined, "c", 1, "t", "i"); },
         "undefined flow type"},
        {[] { Analytics::AddResourceEvent(GAResourceFlowType::Source, "", 1, "t", "i"); }, "empty currency"},
        {[] { Analytics::AddResourceEvent(GAResourceFlowType::Sink, "c", 0, "t", "i"); },
         "amount must be a positive number"},
        {[] {
             // Infinity is greater than 0, so a check of the sign alone would accept it. It gets
             // the same reason as the amount 0 in the case before.
             Analytics::AddResourceEvent(GAResourceFlowType::Sink, "c",
                                         std::numeric_limits<float>::infinity(), "t", "i");
         },
         "amount must be a positive number"},
        {[] { Analytics::AddErrorEvent(GAErrorSeverity::Undefined, "m"); }, "undefined severity"},
        {[] { Analytics::SetBuild("late"); }, "already initialized; the build must be set before Initialize"},
        {[] { Analytics::Initialize(); }, "already initialized"},
    };
    std::vector<std::string> expected;
    for (const auto& [call, reason] : cases) {
        call();
        expected.push_back(reason);
    }
    std::vector<std::string> reasons;
    for (const auto& event : Analytics::Events())
        reasons.push_back(event.rejected);
    EXPECT_EQ(reasons, expected);
    // One warning per refused call: none is dropped silently, and none is reported twice.
    EXPECT_EQ(log.Warnings().size(), cases.size());
    EXPECT_EQ(Analytics::Build(), "") << "a late build is not taken";
    // Texts JSON cannot hold are written readably rather than as null.
    EXPECT_EQ(FileLines()[5],
              std::string(kStamp) +
                  R"("kind":"design","id":"x","value":"NaN","rejected":"value is not a finite number"})");
}

TEST_F(AnalyticsTest, TrackingAuthorizationGivesTheChosenAnswerToTheListener) {
    // The answer is chosen before the request because the listener is called during the request
    // itself; the checks below follow without any waiting.
    Analytics::SetTrackingAuthorizationAnswer(GATrackingAuthorizationStatus::Denied);
    std::vector<GATrackingAuthorizationStatus> answers;
    Analytics::RequestTrackingAuthorization([&](GATrackingAuthorizationStatus answer) {
        answers.push_back(answer);
        // The listener calls back into Analytics while the request is still running. A
        // non-recursive lock held around the listener would deadlock here.
        Analytics::Initialize(); // what the game's listener does with every answer
    });
    EXPECT_EQ(answers, std::vector<GATrackingAuthorizationStatus>{GATrackingAuthorizationStatus::Denied});
    EXPECT_TRUE(Analytics::IsInitialized());
    // The request needs no earlier Initialize: its line carries no rejected field. It is recorded
    // before the listener runs, so it comes first and the nested Initialize second.
    EXPECT_EQ(FileLines()[0], std::string(kStamp) + R"("kind":"trackingAuthorization","answer":"Denied"})");
    EXPECT_EQ(Analytics::Events()[1].kind, AnalyticsEventKind::Initialize);
}

TEST_F(AnalyticsTest, RemoteConfigurationIsReadyOnlyWhenItsFileIsRead) {
    struct Case {
        const char* name;
        const char* file; // nullptr: no file
        bool ready;
        std::string latestVersion; // value read with the default "none"
        std::vector<std::string> warnings;
    };
    // The full path is kept as text because the warning for a file of the wrong shape quotes it.
    const std::string path = (folder / "remote-config.json").string();
    const std::vector<Case> cases = {
        {"no file", nullptr, false, "none", {}},
        {"values", R"({"LatestVersion": "0.2.0", "int_ads_interval": "45"})", true, "0.2.0", {}},
        {"empty object", "{}", true, "none", {}},
        {"a value that is not a text",
         R"({"LatestVersion": "0.2.0", "int_ads_interval": 45})",
         true,
         "0.2.0",
         {"The remote configuration value \"int_ads_interval\" is left out: it is not a text"}},
        {"not an object",
         R"(["LatestVersion"])",
         false,
         "none",
         {"The remote configuration " + path + " is not ready: it must hold a JSON object"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh start, since a second Initialize would be refused and the new
        // file would not be read. Removing a file that does not exist is no error, so this also
        // works for the first case.
        Analytics::ResetForTests();
        log.lines.clear();
        std::filesystem::remove(path);
        if (c.file) WriteText(path, c.file);

        // The file is already in place here, yet its values are not available: writing it has no
        // effect until Initialize reads it.
        EXPECT_FALSE(Analytics::IsRemoteConfigsReady()) << "nothing is ready before Initialize";
        EXPECT_EQ(Analytics::GetRemoteConfigsValueAsString("LatestVersion", "none"), "none");
        Analytics::Initialize();
        EXPECT_EQ(Analytics::IsRemoteConfigsReady(), c.ready);
        // A single bad value does not spoil the rest. With the number 45 for int_ads_interval the
        // configuration is still ready and LatestVersion still reads 0.2.0.
        EXPECT_EQ(Analytics::GetRemoteConfigsValueAsString("LatestVersion", "none"), c.latestVersion);
        // Without a default argument, an unknown key gives an empty text.
        EXPECT_EQ(Analytics::GetRemoteConfigsValueAsString("missing"), "");
        // A file that is absent is a normal case and gives no warning, unlike one that exists but
        // has the wrong shape.
        EXPECT_EQ(log.Warnings(), c.warnings);
    }
}

TEST_F(AnalyticsTest, MalformedRemoteConfigurationIsNotReadyAndSaysWhy) {
    WriteText(folder / "remote-config.json", R"({"LatestVersion": )");
    Analytics::Initialize();
    // A broken file affects the remote configuration alone; the start itself still succeeds.
    EXPECT_TRUE(Analytics::IsInitialized());
    EXPECT_FALSE(Analytics::IsRemoteConfigsReady());
    ASSERT_EQ(log.Warnings().size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the warning begins with this text. The parser's own words after it are left open.
    EXPECT_EQ(log.Warnings()[0].rfind("The remote configuration " + (folder / "remote-config.json").string() +
                                          " is not ready, it is not valid JSON: ",
                                      0),
              0u)
        << log.Warnings()[0];
}

// Events may come from worker threads: none is lost, and every file line is whole.
TEST_F(AnalyticsTest, EventsFromSeveralThreadsAreAllRecorded) {
    Analytics::Initialize();
    Analytics::Clear();
    // Six threads with 50 events each make 300 events. The thread count must stay at 10 or below,
    // because the number is read back from a single digit.
    constexpr int kThreads = 6, kEvents = 50;
    std::vector<std::thread> threads;
    // Each thread gets its own copy of t. A reference would see the loop's later values and mix up
    // the names.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kEvents; ++i)
                Analytics::AddProgressionEvent(GAProgressionStatus::Complete, "thread" + std::to_string(t),
                                               i);
        });
    // All threads must have ended before the events and the file are read, or the counts could
    // still be growing.
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ(Analytics::Events().size(), static_cast<std::size_t>(kThreads * kEvents));
    auto lines = FileLines();
    lines.erase(lines.begin());
    // Threads may mix in any order, but that order must be the same in both places, so storing an
    // event and writing its line must not be separated by another thread's event.
    EXPECT_EQ(lines, EventLines()) << "the file and the memory hold the same order";
    std::vector<int> next(kThreads, 0);
    for (const auto& event : Analytics::Events()) {
        // The last character gives the thread: "thread4" ends in '4', and '4' - '0' is 4.
        const int t = event.parts[0].back() - '0';
        // The score is the event's index within its thread, so each thread must show 0, 1, 2 and
        // so on up to 49, however the threads are mixed.
        EXPECT_EQ(event.score, next[t]++) << "one thread's events keep their order";
    }
}

} // namespace
