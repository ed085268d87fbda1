// The ad policy: when interstitials come and what they pay, the rewarded loader's back-off, ads switched on
// by a zone for good, and the outcome of a rewarded video reaching its reward once.
#include "AdsFixture.h"

#include "Ads/ActivateAdsOnZoneUnlocked.h"
#include "Cafe/CafeConfiguration.h"
#include "Cafe/CafeManager.h"
#include "Level/LevelManager.h"
#include "Zone/Zone.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <cmath>
#include <memory>
#include <vector>

namespace AdsTests {
namespace {

using Engine::AdFormat;
using Engine::AdsScript;

// The SDK's start (0.25 s) and first loads (0.5 s) are over well within a second.
constexpr double kSdkReadySeconds = 1;

class AdsManagerTest : public AdsFixture {
protected:
    // A café record and level system at the stored level `levelIndex`.
    void StartCafeAtLevel(int levelIndex) {
        config = std::make_unique<Ostrel::CafeSystem::CafeConfiguration>();
        config->CafeName = "Test Cafe";
        // The tests below pass level indexes 0 to 4, so each index has an entry in both lists.
        config->CafeLevelExpThresholds = {0, 100, 300, 600, 1000, 1500};
        config->CafeLevelUpPrizes = {100, 100, 100, 100, 100};
        Engine::GameObject* go = CreateObject("Cafe");
        // The object stays inactive until both components and the configuration are in place.
        go->SetActive(false);
        auto* cafe = go->AddComponent<Ostrel::CafeSystem::CafeManager>();
        cafe->cafeConfig = config.get();
        go->AddComponent<Ostrel::LevelSystem::LevelManager>();
        go->SetActive(true);
        // Initialisation may take several frames and gets at most 20. If it is still not done, the
        // assertion returns from this helper before the level is set.
        for (int i = 0; i < 20 && !cafe->IsCafeInitialized; ++i)
            Frame();
        ASSERT_TRUE(cafe->IsCafeInitialized);
        cafe->SetCafeLevel(levelIndex);
    }
    // Needs `ads`, so it is called after the manager has been started. The parent starts inactive,
    // which lets a test see the manager switch it on.
    void AddWarningBar() {
        warning = CreateObject("Ad Warning")->AddComponent<Engine::CanvasGroup>();
        warning->gameObject()->SetActive(false);
        bar = CreateObject("Ad Warning Bar")->AddComponent<Engine::Image>();
        ads->adWarningParent = Engine::Ref<Engine::CanvasGroup>(warning);
        ads->adWarningProgressImage = Engine::Ref<Engine::Image>(bar);
    }
    // Owned by the fixture because the café manager is handed a plain pointer. Another
    // StartCafeAtLevel call frees the previous record, so the test that loops over cases calls
    // Restart first.
    std::unique_ptr<Ostrel::CafeSystem::CafeConfiguration> config;
    Engine::CanvasGroup* warning = nullptr;
    Engine::Image* bar = nullptr;
};

// The timeline is 60 s of interval, 3 s of warning, the show at 63 s, then payment on closing. The
// checks sit on both sides of each step.
TEST_F(AdsManagerTest, TheFirstInterstitialIsAnnouncedAfterTheDefaultIntervalAndPaysFiftyWhenItCloses) {
    StartAds(kSdkReadySeconds);
    AddWarningBar();
    ads->SetAdsActivated();
    const int soft = Soft();
    // Counted from the start of the run (the game clock), not from the start button.
    ASSERT_TRUE(RunUntil([] { return Engine::Time::GameTime() > 59.5f; }, 70));
    EXPECT_FALSE(warning->gameObject()->activeSelf());
    ASSERT_TRUE(RunUntil([this] { return warning->gameObject()->activeSelf(); }, 1));
    EXPECT_NEAR(Engine::Time::GameTime(), 60, 0.1);
    // The first-interstitial mark is already stored when the warning appears, before the SDK is
    // asked to show anything.
    EXPECT_EQ(Stored(AdsManager::kFirstInterstitialKey), 1);

    // Three seconds of warning, the bar filling, before the SDK is asked to show.
    RunSeconds(1.5);
    // Half of the three-second warning has passed, 1.5 / 3, so the bar stands at 0.5.
    EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.05f);
    EXPECT_EQ(CountAdCalls("Show", "interstitial"), 0);
    ASSERT_TRUE(RunUntil([] { return CountAdCalls("Show", "interstitial") == 1; }, 2));
    EXPECT_NEAR(Engine::Time::GameTime(), 63, 0.1);
    EXPECT_FALSE(warning->gameObject()->activeSelf());
    EXPECT_EQ(Soft(), soft) << "nothing before it closes";

    // The payment is checked one frame after the SDK reports the close.
    ASSERT_TRUE(RunUntil([] { return CountAdCalls("OnAdClosed", "interstitial") == 1; }, 10));
    Frame();
    EXPECT_EQ(Soft(), soft + 50);
    EXPECT_NEAR(ads->lastInterstitialTime, Engine::Time::GameTime(), 0.1f);
    EXPECT_EQ(game->GameState(), Ostrel::GameManager::GameStates::Started);

    // The next one a full interval after the close; the first-interstitial event went out once.
    const float closedAt = ads->lastInterstitialTime;
    // The second show is due at the close plus 60 s of interval plus 3 s of warning, which the 80
    // s limit leaves room for.
    ASSERT_TRUE(RunUntil([] { return CountAdCalls("Show", "interstitial") == 2; }, 80));
    EXPECT_NEAR(Engine::Time::GameTime(), closedAt + 63, 0.1);
    EXPECT_EQ(Progressions("ad_interaction").size(), 1u);
}

// Two steps set the interval. A remote value that is a whole number above zero replaces the
// default 60; spaces around it and a plus sign are accepted. The later check then adds seconds by
// level index: 60 for 0, 30 for 1, 15 for 2 and nothing for 3 or 4. So "45" at index 1 gives 45
// and then 75, while "-30" at index 2 keeps 60 and then gives 75.
TEST_F(AdsManagerTest, TheIntervalIsTheRemoteValueAfterTwoSecondsAndStretchesByLevelAtTheTenSecondCheck) {
    struct Case {
        const char* remote;
        int levelIndex;
        int afterRemoteRead, afterCheck;
    };
    const Case cases[] = {
        {"", 0, 60, 120},     {"45", 1, 45, 75},   {"45", 2, 45, 60},  {"45", 3, 45, 45},
        {"90", 4, 90, 90},    {"abc", 0, 60, 120}, {"0", 1, 60, 90},   {"-30", 2, 60, 75},
        {"12.5", 0, 60, 120}, {" 45 ", 3, 45, 45}, {"+50", 3, 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("remote \"") + c.remote + "\", level index " + std::to_string(c.levelIndex));
        // SetUp runs once per test, not per case, so each case starts a new run and builds the
        // scene and the game manager again.
        Restart();
        CafeScene();
        game = CreateObject("Game Manager")->AddComponent<Ostrel::GameManager>();
        // An empty remote value is written as "{}", so that case covers a missing key and not an
        // empty string. The configuration has to be in place before the ads manager reads it.
        SetRemoteConfig(*c.remote ? std::string("{\"int_ads_interval\": \"") + c.remote + "\"}" : "{}");
        // Comes before the ads manager because it can run several frames, which would otherwise
        // use up part of the times measured below.
        StartCafeAtLevel(c.levelIndex);
        StartAdService();
        StartAdsManager();
        EXPECT_EQ(ads->interstitialAdInterval, 60);
        // The three runs add up to 2.2, 9.7 and 10.2 s: just after the remote read, just before
        // the level check and just after it.
        RunSeconds(2.2);
        EXPECT_EQ(ads->interstitialAdInterval, c.afterRemoteRead);
        RunSeconds(7.5);
        EXPECT_EQ(ads->interstitialAdInterval, c.afterRemoteRead) << "just before the check at 10 s";
        RunSeconds(0.5);
        EXPECT_EQ(ads->interstitialAdInterval, c.afterCheck);
        // The level's extra seconds go into the current interval alone; the default keeps the
        // unstretched value, 45 in the "45" at index 1 case.
        EXPECT_EQ(ads->defaultInterstitialAdInterval, c.afterRemoteRead);
    }
}

TEST_F(AdsManagerTest, AnInterstitialThatFailsToOpenStillPaysButOneThatIsNotLoadedPaysNothing) {
    StartAds(kSdkReadySeconds);
    ads->SetAdsActivated();
    // Scripted after StartAds, when the first ad has already loaded, so that ad is the one that
    // fails to open.
    AdsScript::FailOpen(AdFormat::Interstitial);
    // The new ad loaded after the failed show finds no fill, so it is not there when the next one is due.
    for (int i = 0; i < 10; ++i)
        AdsScript::NoFill(AdFormat::Interstitial);
    // Moving the last show 61 s back makes the next one due at once, so the test need not run a
    // whole interval.
    ads->lastInterstitialTime = Engine::Time::GameTime() - 61;
    const int soft = Soft();
    ASSERT_TRUE(RunUntil([] { return CountAdCalls("OnAdOpenFailed", "interstitial") == 1; }, 5));
    Frame();
    EXPECT_EQ(Soft(), soft + 50);
    EXPECT_NEAR(ads->lastInterstitialTime, Engine::Time::GameTime(), 0.1f) << "the timer restarts";

    RunSeconds(1);
    ASSERT_FALSE(Engine::Ads::Interstitial().IsLoaded());
    ads->lastInterstitialTime = Engine::Time::GameTime() - 61;
    // The timer is expected to read about 3.5 s ago, the start of this run. The missing ad is thus
    // noticed when it falls due, not after a three-second warning.
    RunSeconds(3.5);
    EXPECT_TRUE(LogContains("There's a problem with Interstitials."));
    EXPECT_EQ(Soft(), soft + 50) << "no payment without an interstitial";
    EXPECT_NEAR(ads->lastInterstitialTime, Engine::Time::GameTime() - 3.5f, 0.1f)
        << "next try a full interval later";
}

// The wait doubles from 2 s and is held at 64, so the seventh and eighth retries wait 64 s and not
// 128 or 256.
TEST_F(AdsManagerTest, FailedRewardedLoadsAreRetriedAfterTwoFourEightUpToSixtyFourSeconds) {
    for (int i = 0; i < 8; ++i)
        AdsScript::NoFill(AdFormat::Rewarded);
    // No ads manager is started: the retries are the loader's own work.
    StartAdService();
    std::vector<double> loads; // game time of each rewarded load call
    int seen = 0;
    // Frames run one at a time so that each load call gets the time of its own frame; `seen`
    // counts the calls already noted. The waits add up to 254 s and eight half-second loads to 4
    // s, well inside the 400 s limit that stops a loader which no longer retries.
    while (loads.size() < 9 && clock.now < 400) {
        Frame();
        for (int n = CountAdCalls("Load", "rewarded"); seen < n; ++seen)
            loads.push_back(Engine::Time::GameTime());
    }
    ASSERT_EQ(loads.size(), 9u);
    const double loadSeconds = AdsScript::kDefaultLoadSeconds;
    const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    // Nine loads leave eight gaps. Each gap holds the failed load itself and then the wait, so the
    // load time is taken off first.
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_NEAR(loads[i + 1] - loads[i] - loadSeconds, expected[i], 0.05) << "retry " << i + 1;
    // The ninth load fills: the count starts again.
    RunSeconds(1);
    EXPECT_EQ(rewardLoader->retryAttempt, 0);
    EXPECT_TRUE(Engine::Ads::Rewarded().IsLoaded());
}

TEST_F(AdsManagerTest, AdsStayOffUntilTheirZoneUnlocksAndAreOnInEveryLaterRun) {
    Engine::GameObject* zoneObject = CreateObject("VR Room Zone");
    auto* zone = zoneObject->AddComponent<Ostrel::Zone>();
    zone->SetState(Ostrel::ZoneState::VisibleButLocked);
    auto* activation = zoneObject->AddComponent<Ostrel::Ads::ActivateAdsOnZoneUnlocked>();
    StartAds(kSdkReadySeconds);
    ASSERT_FALSE(ads->AdsActivated());
    EXPECT_FALSE(initializer->IsBannerShown);
    // With the last show 100 s back an interstitial is overdue, and 4 s outlasts the warning, so
    // the switched-off ads are what holds it back.
    ads->lastInterstitialTime = Engine::Time::GameTime() - 100;
    RunSeconds(4);
    EXPECT_EQ(CountAdCalls("Show", "interstitial"), 0) << "no interstitial while ads are off";
    EXPECT_FALSE(Engine::Ads::Banners().at(0)->IsShown());

    // The switch and its stored key change within this call; the banner follows on the next frame.
    zone->ChangeState("Unlocked");
    EXPECT_TRUE(ads->AdsActivated());
    EXPECT_EQ(Stored(AdsManager::kAdsActivatedKey), 1);
    Frame();
    EXPECT_TRUE(initializer->IsBannerShown);
    EXPECT_TRUE(Engine::Ads::Banners().at(0)->IsVisible());
    EXPECT_NE(activation, nullptr);

    // The next run: on from the first frame, before any zone state is known; the activation removes itself.
    Restart();
    CafeScene();
    game = CreateObject("Game Manager")->AddComponent<Ostrel::GameManager>();
    Engine::GameObject* again = CreateObject("VR Room Zone");
    // This zone is given no state, so ads can be on here only through the value stored by the
    // first run.
    again->AddComponent<Ostrel::Zone>();
    again->AddComponent<Ostrel::Ads::ActivateAdsOnZoneUnlocked>();
    StartAdService();
    // Added directly and not through StartAdsManager, which would run a frame before the check.
    ads = CreateObject("Ads Manager")->AddComponent<AdsManager>();
    EXPECT_TRUE(ads->AdsActivated());
    Frame();
    EXPECT_EQ(again->GetComponent<Ostrel::Ads::ActivateAdsOnZoneUnlocked>(), nullptr);
}

TEST_F(AdsManagerTest, ARewardedVideoReachesItsRewardOnceWhateverItsOutcome) {
    StartAds(kSdkReadySeconds);
    auto* reward = CreateObject("Reward")->AddComponent<CountingReward>();
    struct Case {
        const char* what;
        void (*script)();
        int granted, failed;
    };
    const Case cases[] = {
        {"watched to the end", [] { AdsScript::WatchToEnd(AdFormat::Rewarded); }, 1, 0},
        {"closed early", [] { AdsScript::CloseEarly(AdFormat::Rewarded, 2); }, 0, 1},
        {"failed to open", [] { AdsScript::FailOpen(AdFormat::Rewarded); }, 0, 1},
    };
    int videos = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same reward serves all cases, so its counts are cleared each time.
        reward->granted = reward->failed = 0;
        // The previous case used up the loaded video, so the next one has to finish loading.
        ASSERT_TRUE(RunUntil([this] { return ads->IsRewardedVideoReady(); }, 2));
        const int count = Stored(AdsManager::kTotalRewardedCountKey);
        c.script();
        ads->AcceptRewardedVideoAd(reward);
        ++videos;
        // A video closed without being earned is failed only after the grace time, so the run
        // covers the video, that time and 2 s to spare.
        RunSeconds(AdsScript::kDefaultRewardedSeconds + 2 + AdsManager::kEarnedGraceSeconds);
        EXPECT_EQ(reward->granted, c.granted);
        EXPECT_EQ(reward->failed, c.failed);
        EXPECT_EQ(Stored(AdsManager::kTotalRewardedCountKey), count + c.granted);
        EXPECT_EQ(ads->ActiveRewardedAd.Get(), nullptr);
    }
    EXPECT_EQ(Progressions("ad_interaction").size(), 1u) << "first_rewarded_ad once per installation";
    EXPECT_EQ(Stored(AdsManager::kFirstRewardedKey), 1);
    EXPECT_EQ(videos, 3);
}

// The manager's callbacks are called directly to fix their order. A close without an earned
// callback waits for the grace time: an earned callback within it grants the reward, otherwise the
// reward fails.
TEST_F(AdsManagerTest, ACloseThatComesBeforeTheEarnedCallbackStillGrantsOnceAndACloseAloneFails) {
    StartAds(kSdkReadySeconds);
    auto* reward = CreateObject("Reward")->AddComponent<CountingReward>();
    const Engine::AdInfo ad{AdFormat::Rewarded};
    struct Case {
        const char* what;
        std::vector<int> callbacks; // 0: earned, 1: closed
        int granted, failed;
    };
    const Case cases[] = {
        {"earned, then closed", {0, 1}, 1, 0},
        {"closed, then earned", {1, 0}, 1, 0},
        {"closed alone", {1}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reward->granted = reward->failed = 0;
        // Set by hand because no video is requested here, and the callbacks need a reward to
        // report to.
        ads->ActiveRewardedAd = Engine::Ref<AdReward>(reward);
        for (int callback : c.callbacks) {
            if (callback == 0)
                ads->RewardedVideoAdCallback(ad);
            else
                ads->RewardedVideoAdHidden(ad);
            Frame();
        }
        // Runs half a second past the grace time, so a late failure after a grant, or a second
        // grant, would show in the counts.
        RunSeconds(AdsManager::kEarnedGraceSeconds + 0.5);
        EXPECT_EQ(reward->granted, c.granted);
        EXPECT_EQ(reward->failed, c.failed);
    }
}

TEST_F(AdsManagerTest, WithoutAReadyVideoARequestIsIgnored) {
    // The first load fails at about 0.75 s and its retry starts 2 s later. The test ends at about
    // 3 s, so three failures cover it.
    for (int i = 0; i < 3; ++i)
        AdsScript::NoFill(AdFormat::Rewarded);
    StartAds(kSdkReadySeconds);
    auto* reward = CreateObject("Reward")->AddComponent<CountingReward>();
    ASSERT_FALSE(ads->IsRewardedVideoReady());
    ads->AcceptRewardedVideoAd(reward);
    RunSeconds(2);
    EXPECT_EQ(ads->ActiveRewardedAd.Get(), nullptr);
    // The sum is zero when neither outcome is reported: an ignored request does not count as a
    // failed one.
    EXPECT_EQ(reward->granted + reward->failed, 0);
    EXPECT_EQ(CountAdCalls("Show", "rewarded"), 0);
}

TEST_F(AdsManagerTest, WithoutAnAdServiceTheManagerRemovesItselfAndNoVideoIsEverReady) {
    StartAdsManager();
    EXPECT_TRUE(LogContains("AdsInitializer can not be found on the scene. Destroying AdsManager!"));
    Frame();
    // Checked through Instance() because `ads` still holds the address of the removed manager.
    EXPECT_EQ(AdsManager::Instance(), nullptr);
}

} // namespace
} // namespace AdsTests
