// The ads stand-in's start-up (configuration, start and its result) and loading (delays, outcomes, calls
// it drops), all answered on the frame loop.
#include "AdsFixture.h"

#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/content/ContentError.h"
#include "io/TempDataFolder.h"

#include <fstream>

namespace AdsTesting {
namespace {

// The stand-in's default start and load, with a frame to spare.
constexpr double kStartSeconds = AdsScript::kDefaultInitializeSeconds + 0.05;
// This is long enough only while the load delay has its default value. A test that calls
// SetLoadSeconds must work out its own running time.
constexpr double kLoadSeconds = AdsScript::kDefaultLoadSeconds + 0.05;

// Returns a pointer to one static object, so a second call overwrites what an earlier pointer
// shows. Only the dialog and the link are set here; the three privacy flags keep their defaults,
// which the transcript below prints as NotSet.
AdsConfiguration* Configuration(bool dialog, std::string url) {
    static AdsConfiguration configuration;
    configuration.userPrivacyDialog = dialog;
    configuration.privacyPolicyUrl = std::move(url);
    return &configuration;
}

TEST_F(AdsTest, StartsWithItsConfigurationAndReportsSuccessOnALaterFrame) {
    std::vector<std::string> results;
    Ads::OnSdkInitialized.Subscribe([&](bool success, const AdError& error) {
        // The quotes around the message make an empty one visible: a success without an error text
        // is recorded as success ''.
        results.push_back((success ? "success" : "failure") + std::string(" '") + error.message + "'");
    });
    // The fixed clock makes the time in the file predictable: 250 milliseconds appear as .250 at
    // the end of the stamp.
    localNow = DateTime{2024, 5, 1, 9, 30, 15, 250};
    Ads::ApplyConfiguration(*Configuration(true, "https://example.com/privacy"));
    Ads::Initialize();
    EXPECT_FALSE(Ads::IsInitialized());
    // The two runs bracket the end of the start whatever its default is: the first stops 0.05
    // seconds short of it, and the next 0.1 seconds end 0.05 past it.
    RunSeconds(AdsScript::kDefaultInitializeSeconds - 0.05);
    EXPECT_TRUE(results.empty()) << "the start takes its time";
    RunSeconds(0.1);
    EXPECT_TRUE(Ads::IsInitialized());
    EXPECT_EQ(results, std::vector<std::string>{"success ''"});

    // The answer is recorded beside the calls, in the order things happened, so the transcript has
    // three entries for two calls.
    EXPECT_EQ(Transcript(), (std::vector<std::string>{
                                "ApplyConfiguration true https://example.com/privacy NotSet NotSet NotSet",
                                "Initialize on",
                                "OnSdkInitialized true",
                            }));
    // This pins the exact text of a file line, including the key order and the dialog switch
    // written as the text "true" rather than as a JSON boolean.
    EXPECT_EQ(
        TestSupport::ReadLines(dataDir / "ads.jsonl").front(),
        R"({"time":"2024-05-01T09:30:15.250","call":"ApplyConfiguration","userPrivacyDialog":"true",)"
        R"("privacyPolicyUrl":"https://example.com/privacy","hasUserConsent":"NotSet","doNotSell":"NotSet",)"
        R"("limitAdTracking":"NotSet"})");
    EXPECT_EQ(TestSupport::ReadLines(dataDir / "ads.jsonl").size(), 3u);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(AdsTest, RefusesAConfigurationThatCannotWork) {
    struct Case {
        const char* name;
        bool dialog;
        const char* url;
        // Chooses which of the two calls comes first, and therefore which index each one has in
        // the recorded list.
        bool afterInitialize;
        const char* reason;
    } cases[] = {
        {"dialog without a link", true, "", false,
         "the privacy dialog needs an http or https privacy-policy link"},
        {"dialog with a bare host", true, "example.com/privacy", false,
         "the privacy dialog needs an http or https privacy-policy link"},
        {"after the start", true, "https://example.com/privacy", true,
         "the configuration must be applied before Initialize"},
    };
    for (const Case& c : cases) {
        // The state is static, so without this reset the start from one case would make the next
        // configuration fail for being late. The log is emptied too, because the warnings are
        // compared as a whole list.
        Ads::ResetForTests();
        logLines.clear();
        if (c.afterInitialize) Ads::Initialize();
        Ads::ApplyConfiguration(*Configuration(c.dialog, c.url));
        if (!c.afterInitialize) Ads::Initialize();
        const auto calls = Ads::Calls();
        // The references point into the local copy of the list, which lives until the end of this
        // round. With the start first, the configuration is entry 1 and Initialize entry 0;
        // otherwise it is the other way round.
        const auto& apply = calls[c.afterInitialize ? 1 : 0];
        EXPECT_EQ(apply.rejected, c.reason) << c.name;
        const auto& initialize = calls[c.afterInitialize ? 0 : 1];
        // A refused configuration does not block the start. Initialize is still recorded, but none
        // of the refused values reach it, even when the dialog was asked for.
        EXPECT_EQ(initialize.Arg("privacyDialog"), "off") << c.name << ": the dialog stays off";
        EXPECT_EQ(Warnings(),
                  std::vector<std::string>{"Ads dropped a ApplyConfiguration call: " + std::string(c.reason)})
            << c.name;
    }
    Ads::ResetForTests();
    Ads::ApplyConfiguration(*Configuration(false, "")); // no dialog, no link needed
    EXPECT_TRUE(Ads::Calls().back().Accepted());
}

TEST_F(AdsTest, AFailedStartIsReportedAndCanBeRetried) {
    std::vector<std::pair<bool, AdError>> results;
    Ads::OnSdkInitialized.Subscribe(
        [&](bool success, const AdError& e) { results.emplace_back(success, e); });
    // The scripted failure serves one start only, which is why the second Initialize further down
    // succeeds without anything being cleared.
    AdsScript::FailInitialization("Offline");
    Ads::Initialize();
    RunSeconds(kStartSeconds);
    // Stops the test when no report came, since the lines below index results[0].
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].first);
    EXPECT_EQ(results[0].second.code, AdErrorCode::InitializationFailed);
    EXPECT_EQ(results[0].second.message, "Offline");
    EXPECT_FALSE(Ads::IsInitialized());

    // A failed start leaves the SDK uninitialized, so this load is refused. Its failure arrives
    // after one frame instead of after the load delay.
    Listen(Ads::Interstitial());
    Ads::Interstitial().Load();
    Frame();
    EXPECT_EQ(heard, std::vector<std::string>{"load failed: The ads SDK is not initialized"});

    Ads::Initialize(); // the script is used up: this start succeeds
    RunSeconds(kStartSeconds);
    // Each start gives its own report, so the retry adds a second entry rather than replacing the
    // first.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[1].first);
    EXPECT_EQ(results[1].second.code, AdErrorCode::None);
}

TEST_F(AdsTest, ASecondStartIsDroppedAndReportsOnce) {
    // The second call comes while the start is running and the third after it has finished, which
    // gives two different drop reasons. The run after the third call leaves time for a wrong extra
    // report to show up in the count.
    int reports = 0;
    Ads::OnSdkInitialized.Subscribe([&](bool, const AdError&) { ++reports; });
    Ads::Initialize();
    Ads::Initialize();
    RunSeconds(kStartSeconds);
    Ads::Initialize();
    RunSeconds(kStartSeconds);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(Transcript(), (std::vector<std::string>{
                                "Initialize off",
                                "Initialize off [dropped: already starting]",
                                "OnSdkInitialized true",
                                "Initialize off [dropped: already initialized]",
                            }));
}

TEST_F(AdsTest, ConfigurationRecordLoadsFromContent) {
    const auto root = dataDir / "content";
    std::filesystem::create_directories(root / "records");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(root / "records/Ads.json") << R"({"type": "AdsConfiguration", "fields": {
        "userPrivacyDialog": true, "privacyPolicyUrl": "https://example.com/privacy",
        "doNotSell": "Yes", "limitAdTracking": "No"}})";
    std::ofstream(root / "records/BadAds.json")
        << R"({"type": "AdsConfiguration", "fields": {"hasUserConsent": "Maybe"}})";
    Content::SetRoot(root);

    auto* configuration = Assets::Load<AdsConfiguration>("records/Ads");
    EXPECT_TRUE(configuration->userPrivacyDialog);
    EXPECT_EQ(configuration->privacyPolicyUrl, "https://example.com/privacy");
    // The record leaves this field out, so it keeps its default instead of making the load fail.
    EXPECT_EQ(configuration->hasUserConsent, AdsPrivacyFlag::NotSet);
    EXPECT_EQ(configuration->doNotSell, AdsPrivacyFlag::Yes);
    EXPECT_EQ(configuration->limitAdTracking, AdsPrivacyFlag::No);
    Ads::ApplyConfiguration(*configuration);
    EXPECT_EQ(Transcript().back(), "ApplyConfiguration true https://example.com/privacy NotSet Yes No");

    try {
        // The error must name the field with the bad value, so that whoever edits the record can
        // find it. An exception of another type would pass the catch below and fail the test.
        Assets::Load<AdsConfiguration>("records/BadAds");
        ADD_FAILURE() << "an unknown flag value must stop the load";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("hasUserConsent"), std::string::npos) << e.what();
    }
    // The content root is static and would otherwise go on pointing into this test's data folder.
    Content::SetRoot({});
}

TEST_F(AdsTest, ALoadFillsAfterItsDelayWithANewAd) {
    StartSdk(kStartSeconds);
    InterstitialAd& interstitial = Ads::Interstitial();
    Listen(interstitial);
    interstitial.Load();
    EXPECT_TRUE(interstitial.IsLoading());
    // Stops 0.05 seconds before the fill is due; the next run of 0.1 seconds passes it by 0.05.
    RunSeconds(AdsScript::kDefaultLoadSeconds - 0.05);
    EXPECT_FALSE(interstitial.IsLoaded());
    EXPECT_TRUE(heard.empty());
    RunSeconds(0.1);
    EXPECT_TRUE(interstitial.IsLoaded());
    EXPECT_FALSE(interstitial.IsLoading());
    EXPECT_EQ(interstitial.LoadedAd().creativeId, "interstitial-1");
    EXPECT_EQ(
        interstitial.LoadedAd().JsonDescription(),
        R"({"format":"interstitial","network":"LocalStandIn","creativeId":"interstitial-1","placement":""})");
    EXPECT_EQ(heard, std::vector<std::string>{"loaded interstitial-1"});
}

TEST_F(AdsTest, ScriptedLoadOutcomesAreUsedInOrderPerFormat) {
    StartSdk(kStartSeconds);
    // Each format has its own queue. The rewarded loads use up no fill and then the failure, and
    // the third finds the queue empty and fills. That ad is rewarded-1, so failed loads do not use
    // up a number.
    AdsScript::NoFill(AdFormat::Rewarded);
    AdsScript::FailLoad(AdFormat::Rewarded, "Network down");
    // Without a message of its own, the failure carries the default text checked on the last line
    // of this test.
    AdsScript::FailLoad(AdFormat::Interstitial);
    std::vector<AdErrorCode> codes;
    Ads::Rewarded().OnAdLoadFailed.Subscribe([&](const AdInfo& ad, const AdError& e) {
        EXPECT_TRUE(ad.creativeId.empty());
        codes.push_back(e.code);
    });
    // Only the rewarded ad is listened to, so the interstitial failure is missing from heard and
    // is checked through the transcript.
    Listen(Ads::Rewarded());
    for (int i = 0; i < 3; ++i)
        LoadAndWait(Ads::Rewarded(), kLoadSeconds);
    LoadAndWait(Ads::Interstitial(), kLoadSeconds);

    EXPECT_EQ(heard, (std::vector<std::string>{"load failed: No fill", "load failed: Network down",
                                               "loaded rewarded-1"}));
    EXPECT_EQ(codes, (std::vector<AdErrorCode>{AdErrorCode::NoFill, AdErrorCode::LoadFailed}));
    EXPECT_FALSE(Ads::Interstitial().IsLoaded());
    EXPECT_EQ(Transcript().back(), "OnAdLoadFailed interstitial The ad request timed out");
}

TEST_F(AdsTest, ALoadThatCannotRunIsDropped) {
    Listen(Ads::Rewarded());
    Ads::Rewarded().Load(); // before the start: answered by a failure, never inside the call
    EXPECT_TRUE(heard.empty());
    Frame();
    EXPECT_EQ(heard, std::vector<std::string>{"load failed: The ads SDK is not initialized"});

    StartSdk(kStartSeconds);
    heard.clear();
    // The second load meets one that is still running, and the third, after the wait, meets a
    // loaded ad. The last wait would bring out a late second answer.
    Ads::Rewarded().Load();
    Ads::Rewarded().Load();
    RunSeconds(kLoadSeconds);
    Ads::Rewarded().Load();
    RunSeconds(kLoadSeconds);
    EXPECT_EQ(heard, std::vector<std::string>{"loaded rewarded-1"}) << "one answer for one load";
    // The list begins with the first load after StartSdk: neither the start nor the refused load
    // before it appears here.
    EXPECT_EQ(Transcript(), (std::vector<std::string>{
                                "Load rewarded",
                                "Load rewarded [dropped: a load is already running]",
                                "OnAdLoaded rewarded rewarded-1",
                                "Load rewarded [dropped: an ad is already loaded]",
                            }));
}

TEST_F(AdsTest, LoadTimeFollowsTheScript) {
    StartSdk(kStartSeconds);
    AdsScript::SetLoadSeconds(2);
    Ads::Interstitial().Load();
    // With a delay of 2 seconds, 1.9 is too early, and 1.9 + 0.15 = 2.05 is just late enough.
    RunSeconds(1.9);
    EXPECT_FALSE(Ads::Interstitial().IsLoaded());
    RunSeconds(0.15);
    EXPECT_TRUE(Ads::Interstitial().IsLoaded());
}

TEST_F(AdsTest, ALoadIsAnsweredWhileTheGameIsPaused) {
    StartSdk(kStartSeconds);
    // A time scale of 0 stops scaled game time, so a load counted in that time would never be
    // answered.
    Time::SetTimeScale(0);
    LoadAndWait(Ads::Rewarded(), kLoadSeconds);
    EXPECT_TRUE(Ads::Rewarded().IsLoaded()) << "the SDK runs on real time";
}

TEST_F(AdsTest, ScriptSettingsOutOfRangeAreRefused) {
    AdsScript::SetRevenue(AdFormat::Rewarded, -1);
    // NaN needs its own case because the comparison NaN < 0 is false, so a plain range check would
    // let it through.
    AdsScript::SetRevenue(AdFormat::Rewarded, std::numeric_limits<double>::quiet_NaN());
    // The amount is valid but the currency is empty. The whole call is refused, so 0.5 must not be
    // kept on its own.
    AdsScript::SetRevenue(AdFormat::Rewarded, 0.5, "");
    AdsScript::SetLoadSeconds(-1);
    AdsScript::SetAdSeconds(AdFormat::Interstitial, std::numeric_limits<float>::infinity());
    EXPECT_EQ(Warnings(),
              (std::vector<std::string>{
                  "Ads script: the rewarded revenue must be a finite number of at least 0; the "
                  "revenue is unchanged",
                  "Ads script: the rewarded revenue must be a finite number of at least 0; the "
                  "revenue is unchanged",
                  "Ads script: the rewarded revenue needs a currency code; the revenue is unchanged",
                  "Ads script: the load time must be a finite number of seconds of at least 0; the "
                  "setting is unchanged",
                  "Ads script: the interstitial length must be a finite number of seconds of at "
                  "least 0; the setting is unchanged",
              }));
    // The refused values leave the earlier settings in place, here still the defaults. A refusal
    // does not fall back to zero.
    EXPECT_EQ(AdsScript::Revenue(AdFormat::Rewarded).revenue, AdsScript::kDefaultRewardedRevenue);
    EXPECT_EQ(AdsScript::Revenue(AdFormat::Rewarded).currency, "USD");
    EXPECT_EQ(AdsScript::LoadSeconds(), AdsScript::kDefaultLoadSeconds);
    EXPECT_EQ(AdsScript::AdSeconds(AdFormat::Interstitial), AdsScript::kDefaultInterstitialSeconds);
}

TEST_F(AdsTest, TheRuntimeResetForgetsEverything) {
    int reports = 0;
    Ads::OnSdkInitialized.Subscribe([&](bool, const AdError&) { ++reports; });
    Ads::Rewarded().OnAdLoaded.Subscribe([&](const AdInfo&) { ++reports; });
    AdsScript::NoFill(AdFormat::Rewarded);
    StartSdk(kStartSeconds);
    Ads::Rewarded().Load();
    Ads::CreateBanner(BannerSize::Standard, BannerPosition::BottomCenter);

    // The reset comes while a load is running, with a banner open, a scripted no fill and two
    // subscribers, so each kind of state has something to forget.
    ResetEngine();
    EXPECT_FALSE(Ads::IsInitialized());
    EXPECT_FALSE(Ads::Rewarded().IsLoading());
    EXPECT_TRUE(Ads::Banners().empty());
    EXPECT_TRUE(Ads::Calls().empty());
    // The first start was already counted by the subscriber, so the counter must go back to 0
    // before the second start can show that nobody listens any more.
    reports = 0;
    StartSdk(kStartSeconds);
    LoadAndWait(Ads::Rewarded(), kLoadSeconds);
    EXPECT_EQ(reports, 0) << "subscribers are gone";
    EXPECT_TRUE(Ads::Rewarded().IsLoaded()) << "the script is gone: the load fills";
    EXPECT_EQ(Ads::Rewarded().LoadedAd().creativeId, "rewarded-1");
}

} // namespace
} // namespace AdsTesting
