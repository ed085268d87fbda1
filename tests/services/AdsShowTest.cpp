// Showing interstitials and rewarded videos: the callbacks in the SDK's order for every scripted outcome,
// the shows the SDK refuses, and the state the desktop host draws from, with its close button.
#include "AdsFixture.h"

namespace AdsTesting {
namespace {

// The stand-in's default start and load, with a frame to spare.
constexpr double kStartSeconds = AdsScript::kDefaultInitializeSeconds + 0.05;
constexpr double kLoadSeconds = AdsScript::kDefaultLoadSeconds + 0.05;

// Starts each test with both fullscreen ads ready to show and with empty lists of callbacks and
// calls. The first ads are therefore the ones numbered -1, and a test sees only what it causes
// itself.
class AdsShowTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        Prepare();
    }
    // A started SDK with both fullscreen ads loaded and listened to.
    void Prepare() {
        // The SDK must be running before the loads. What they call back and record is cleared at
        // the end, once both ads have arrived.
        StartSdk(kStartSeconds);
        Listen(Ads::Rewarded());
        Listen(Ads::Interstitial());
        LoadAndWait(Ads::Rewarded(), kLoadSeconds);
        LoadAndWait(Ads::Interstitial(), kLoadSeconds);
        heard.clear();
        Ads::Clear();
    }
};

TEST_F(AdsShowTest, ARewardedVideoWatchedToTheEndEarnsBeforeItCloses) {
    // Set before Show, since the revenue is called back in the first frame of the showing.
    AdsScript::SetRevenue(AdFormat::Rewarded, 0.034, "EUR");
    Ads::Rewarded().Show("rewarded");
    EXPECT_FALSE(Ads::Rewarded().IsLoaded()) << "showing uses the ad up";
    EXPECT_TRUE(Ads::IsShowingAd());
    EXPECT_EQ(Ads::ShowingAdFormat(), AdFormat::Rewarded);
    EXPECT_EQ(Ads::ShowingAdPlacement(), "rewarded");
    EXPECT_FLOAT_EQ(Ads::ShowingAdSecondsLeft(), AdsScript::kDefaultRewardedSeconds);
    // Show changes the state at once but leaves the callbacks to the frame loop, so code after
    // Show in the same frame runs before them.
    EXPECT_TRUE(heard.empty()) << "nothing is called back inside Show";

    Frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"opened rewarded-1", "revenue 0.034 EUR"}));
    RunSeconds(5);
    // The tolerance allows for time that advances in whole frames and may not land exactly on 5
    // seconds.
    EXPECT_NEAR(Ads::ShowingAdSecondsLeft(), AdsScript::kDefaultRewardedSeconds - 5, 0.02);
    // Runs out the rest of the countdown with a little to spare. Earned has to come before closed,
    // since callers may decide about the reward when the ad closes.
    RunSeconds(AdsScript::kDefaultRewardedSeconds - 5 + 0.05);
    EXPECT_FALSE(Ads::IsShowingAd());
    EXPECT_EQ(heard, (std::vector<std::string>{"opened rewarded-1", "revenue 0.034 EUR", "earned rewarded-1",
                                               "closed rewarded-1"}));
    // The first line repeats the word because the format is followed by the placement, and both
    // are "rewarded" here.
    EXPECT_EQ(Transcript(), (std::vector<std::string>{
                                "Show rewarded rewarded",
                                "OnAdOpened rewarded rewarded-1",
                                "OnAdPayRevenue rewarded rewarded-1 0.034 EUR",
                                "OnAdEarned rewarded rewarded-1",
                                "OnAdClosed rewarded rewarded-1",
                            }));
}

// An ad that opened pays even if it is closed early; only a rewarded video watched to its end
// earns, and an ad that fails to open gives that single callback.
TEST_F(AdsShowTest, EachScriptedOutcomeGivesTheSdkCallbacks) {
    struct Case {
        const char* name;
        AdFormat format;
        std::function<void()> script;
        std::vector<std::string> heard;
    } cases[] = {
        {"rewarded closed early",
         AdFormat::Rewarded,
         [] { AdsScript::CloseEarly(AdFormat::Rewarded, 2); },
         {"opened rewarded-1", "revenue 0.02 USD", "closed rewarded-1"}},
        {"rewarded that fails to open",
         AdFormat::Rewarded,
         [] { AdsScript::FailOpen(AdFormat::Rewarded, "Video player crashed"); },
         {"open failed: Video player crashed"}},
        {"rewarded watched, scripted",
         AdFormat::Rewarded,
         [] { AdsScript::WatchToEnd(AdFormat::Rewarded); },
         {"opened rewarded-1", "revenue 0.02 USD", "earned rewarded-1", "closed rewarded-1"}},
        {"interstitial watched",
         AdFormat::Interstitial,
         [] {},
         {"opened interstitial-1", "revenue 0.01 USD", "closed interstitial-1"}},
        {"interstitial closed early",
         AdFormat::Interstitial,
         [] { AdsScript::CloseEarly(AdFormat::Interstitial); },
         {"opened interstitial-1", "revenue 0.01 USD", "closed interstitial-1"}},
        {"interstitial that fails to open",
         AdFormat::Interstitial,
         [] { AdsScript::FailOpen(AdFormat::Interstitial); },
         {"open failed: The ad could not be displayed"}},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh engine: ad numbers start again at -1, no earlier script is left
        // over and the previous listeners are gone, so Prepare can subscribe again without
        // doubling the entries.
        ResetEngine();
        Prepare();
        c.script();
        if (c.format == AdFormat::Rewarded)
            Ads::Rewarded().Show();
        else
            Ads::Interstitial().Show();
        // One wait for both formats, as long as a full rewarded video.
        RunSeconds(AdsScript::kDefaultRewardedSeconds + 0.1);
        EXPECT_EQ(heard, c.heard) << c.name;
        EXPECT_FALSE(Ads::IsShowingAd()) << c.name;
        // The format is part of the condition because in the interstitial cases the rewarded ad
        // from Prepare is never shown and stays loaded.
        EXPECT_FALSE(Ads::Rewarded().IsLoaded() && c.format == AdFormat::Rewarded) << c.name;
    }
}

TEST_F(AdsShowTest, AnEarlyCloseComesAfterItsSeconds) {
    AdsScript::CloseEarly(AdFormat::Rewarded, 2);
    Ads::Rewarded().Show();
    // Checks on both sides of the scripted 2 seconds: still showing at 1.9, gone at 2.1.
    RunSeconds(1.9);
    EXPECT_TRUE(Ads::IsShowingAd());
    RunSeconds(0.2);
    EXPECT_FALSE(Ads::IsShowingAd());
    // One more frame, so that a callback still waiting is delivered before the last entry is read.
    Frame();
    EXPECT_EQ(heard.back(), "closed rewarded-1");
}

TEST_F(AdsShowTest, ShowsTheSdkCannotCarryOutAreAnsweredByOpenFailed) {
    // The handlers below hold a reference to this list, so it has to live as long as frames can
    // call them.
    std::vector<AdErrorCode> codes;
    auto code = [&](const AdInfo&, const AdError& e) { codes.push_back(e.code); };
    Ads::Rewarded().OnAdOpenFailed.Subscribe(code);
    Ads::Interstitial().OnAdOpenFailed.Subscribe(code);

    Ads::Rewarded().Show();
    Ads::Interstitial().Show(); // the screen is taken
    // The refusal happens before the ad is used up, so it can be shown later without a new load.
    EXPECT_TRUE(Ads::Interstitial().IsLoaded()) << "a refused show keeps the ad";
    Ads::Rewarded().Show(); // nothing loaded any more
    RunSeconds(AdsScript::kDefaultRewardedSeconds + 0.1);

    EXPECT_EQ(codes, (std::vector<AdErrorCode>{AdErrorCode::AlreadyShowing, AdErrorCode::NotReady}));
    // No frame ran between the three calls, so their answers arrive together: first the opening of
    // the rewarded ad, then the two refusals, and only when the video is over its reward and
    // closing.
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "opened rewarded-1", "revenue 0.02 USD", "open failed: Another ad is showing",
                         "open failed: No ad is loaded", "earned rewarded-1", "closed rewarded-1"}))
        << "callbacks come in the order of the calls";
    // Entry 0 is the accepted show. Refusals are recorded during the call itself, ahead of the
    // callback lines.
    EXPECT_EQ(Transcript()[1], "Show interstitial [dropped: another ad is showing]");
    EXPECT_EQ(Transcript()[2], "Show rewarded [dropped: no ad is loaded]");

    ResetEngine(); // a fresh SDK: not started
    // The reset removed the listeners made in SetUp, so the unit has to be subscribed again to
    // hear the refusal.
    Listen(Ads::Interstitial());
    Ads::Interstitial().Show();
    Frame();
    EXPECT_EQ(heard.back(), "open failed: The ads SDK is not initialized");
}

TEST_F(AdsShowTest, TheHostsCloseButtonDecidesWhenTheViewerCloses) {
    // From here on the countdown no longer closes an ad by itself; it only decides whether the
    // reward is earned when Close is called.
    Ads::SetViewerCloses(true);
    Ads::Rewarded().Show();
    RunSeconds(AdsScript::kDefaultRewardedSeconds + 1);
    EXPECT_TRUE(Ads::IsShowingAd()) << "the ad waits for the viewer";
    // One second past the end the remaining time stays at 0 and does not turn negative.
    EXPECT_EQ(Ads::ShowingAdSecondsLeft(), 0.0f);
    EXPECT_TRUE(Ads::Close());
    EXPECT_FALSE(Ads::IsShowingAd());
    Frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"opened rewarded-1", "revenue 0.02 USD", "earned rewarded-1",
                                               "closed rewarded-1"}));

    heard.clear();
    LoadAndWait(Ads::Rewarded(), kLoadSeconds);
    Ads::Rewarded().Show();
    RunSeconds(3);
    // This is the full length of the ad and not the time passed, so it is unchanged 3 seconds into
    // the showing.
    EXPECT_FLOAT_EQ(Ads::ShowingAdSeconds(), AdsScript::kDefaultRewardedSeconds);
    EXPECT_TRUE(Ads::Close()); // before the countdown ends: no reward
    Frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded rewarded-2", "opened rewarded-2", "revenue 0.02 USD",
                                               "closed rewarded-2"}));

    // The return value tells whether there was an ad to close; the useless call is recorded as
    // dropped.
    EXPECT_FALSE(Ads::Close()) << "nothing is showing";
    EXPECT_EQ(Transcript().back(), "Close [dropped: no ad is showing]");
}

TEST_F(AdsShowTest, AnAdClosedInTheFrameItWasShownStillOpensFirst) {
    Ads::SetViewerCloses(true);
    // No frame runs between Show and Close, so all callbacks are still waiting. They are delivered
    // together in the next frame, in the same order as for an ad that stayed open longer.
    Ads::Interstitial().Show();
    Ads::Close();
    Frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"opened interstitial-1", "revenue 0.01 USD",
                                               "closed interstitial-1"}));
}

TEST_F(AdsShowTest, CallbacksMayReloadAndShowAgain) {
    // As the game's loaders do: load a new ad once one closes or fails to show.
    Ads::Interstitial().OnAdClosed.Subscribe([](const AdInfo&) { Ads::Interstitial().Load(); });
    // Calling Load from inside a callback of the same unit has to work while callbacks are being
    // delivered.
    Ads::Interstitial().OnAdOpenFailed.Subscribe(
        [](const AdInfo&, const AdError&) { Ads::Interstitial().Load(); });
    // Holds for one show only: the second Show below opens normally.
    AdsScript::FailOpen(AdFormat::Interstitial);
    Ads::Interstitial().Show();
    RunSeconds(kLoadSeconds);
    ASSERT_TRUE(Ads::Interstitial().IsLoaded());
    Ads::Interstitial().Show("");
    // Long enough for the whole ad and then for the load that its closing starts.
    RunSeconds(AdsScript::kDefaultInterstitialSeconds + kLoadSeconds);
    EXPECT_TRUE(Ads::Interstitial().IsLoaded());
    // The ad that failed to open is used up as well, so the reload brings number 2, and the load
    // after closing brings number 3.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"open failed: The ad could not be displayed", "loaded interstitial-2",
                                        "opened interstitial-2", "revenue 0.01 USD", "closed interstitial-2",
                                        "loaded interstitial-3"}));
}

TEST_F(AdsShowTest, AdLengthFollowsTheScript) {
    // Replaces the default length with 1 second; the checks at 0.9 and 1.1 seconds enclose the
    // end.
    AdsScript::SetAdSeconds(AdFormat::Interstitial, 1);
    Ads::Interstitial().Show();
    RunSeconds(0.9);
    EXPECT_TRUE(Ads::IsShowingAd());
    RunSeconds(0.2);
    EXPECT_FALSE(Ads::IsShowingAd());
}

} // namespace
} // namespace AdsTesting
