// The banner view: loaded hidden, on screen once shown, one impression paid per ad, and a click that opens
// its landing page as the ad covering the screen.
#include "AdsFixture.h"

namespace AdsTesting {
namespace {

// The stand-in's default start and load, with a frame to spare.
constexpr double kStartSeconds = AdsScript::kDefaultInitializeSeconds + 0.05;
constexpr double kLoadSeconds = AdsScript::kDefaultLoadSeconds + 0.05;

// Gives each test a started SDK and one banner that is neither loaded nor shown. StartSdk empties
// the record before the banner is created, so a transcript begins with CreateBanner.
class AdsBannerTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        StartSdk(kStartSeconds);
        banner = Ads::CreateBanner(BannerSize::Standard, BannerPosition::BottomCenter);
        // Listening starts before any load, so no callback of the banner is missed.
        Listen(*banner);
    }
    std::shared_ptr<BannerView> banner;
};

TEST_F(AdsBannerTest, ABannerLoadedHiddenPaysWhenItFirstComesOnScreen) {
    banner->Load();
    banner->Hide(); // as the game does: load, then hide at once
    RunSeconds(kLoadSeconds);
    EXPECT_TRUE(banner->IsLoaded());
    EXPECT_FALSE(banner->IsVisible());
    EXPECT_EQ(heard, std::vector<std::string>{"loaded banner-1"});

    // The banner is visible at once, but the revenue callback needs a frame. Hiding and showing it
    // again later brings no second payment, because the impression belongs to the ad and not to
    // the Show call.
    banner->Show();
    EXPECT_TRUE(banner->IsVisible());
    Frame();
    banner->Hide();
    banner->Show();
    Frames(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded banner-1", "revenue 0.0005 USD"}))
        << "one impression per ad";
    EXPECT_EQ(Ads::Banners().size(), 1u);
    EXPECT_EQ(Ads::Banners()[0], banner);
    EXPECT_EQ(banner->SizeInPoints(), (Vector2{320, 50}));
    EXPECT_EQ(banner->Position(), BannerPosition::BottomCenter);
    // Revenue stands after the first Show and not after OnAdLoaded, which proves that loading a
    // hidden banner pays nothing.
    EXPECT_EQ(Transcript(), (std::vector<std::string>{
                                "CreateBanner Standard BottomCenter",
                                "Load banner",
                                "Hide banner",
                                "OnAdLoaded banner banner-1",
                                "Show banner",
                                "OnAdPayRevenue banner banner-1 0.0005 USD",
                                "Hide banner",
                                "Show banner",
                            }));
}

// The reverse order of the test above: the wish to be shown is remembered, and the arrival of the
// ad is what brings the banner on screen and pays.
TEST_F(AdsBannerTest, ABannerShownBeforeItsAdPaysOnceTheAdArrives) {
    banner->Show();
    EXPECT_FALSE(banner->IsVisible()) << "no ad yet";
    LoadAndWait(*banner, kLoadSeconds);
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded banner-1", "revenue 0.0005 USD"}));
}

TEST_F(AdsBannerTest, ABannerThatFailsToLoadStaysEmpty) {
    // Has to be scripted before the load whose outcome it decides.
    AdsScript::NoFill(AdFormat::Banner);
    banner->Show();
    LoadAndWait(*banner, kLoadSeconds);
    EXPECT_FALSE(banner->IsVisible());
    EXPECT_EQ(heard, std::vector<std::string>{"load failed: No fill"});
}

// While the landing page is open the banner counts as the ad covering the screen, just as a
// fullscreen ad would, and it frees the screen when its time is over.
TEST_F(AdsBannerTest, AClickOpensTheLandingPageUntilItCloses) {
    LoadAndWait(*banner, kLoadSeconds);
    banner->Show();
    Frame();
    // Drops the load and the impression, so the list below holds only what the click caused.
    heard.clear();

    banner->Click();
    EXPECT_TRUE(Ads::IsShowingAd());
    EXPECT_EQ(Ads::ShowingAdFormat(), AdFormat::Banner);
    RunSeconds(AdsScript::kDefaultBannerLandingSeconds + 0.1);
    EXPECT_FALSE(Ads::IsShowingAd());
    EXPECT_EQ(heard, (std::vector<std::string>{"opened banner-1", "closed banner-1"}))
        << "a click pays nothing";
    EXPECT_TRUE(banner->IsVisible()) << "the banner keeps its ad";

    heard.clear();
    // The refused click is still answered, by a failure callback in the next frame instead of
    // opened and closed.
    AdsScript::FailOpen(AdFormat::Banner, "No browser");
    banner->Click();
    Frame();
    EXPECT_EQ(heard, std::vector<std::string>{"open failed: No browser"});
}

TEST_F(AdsBannerTest, AClickIsDroppedWhenTheBannerIsNotOnScreenOrTheScreenIsTaken) {
    // Dropped because nothing is loaded and nothing is shown yet.
    banner->Click();
    LoadAndWait(*banner, kLoadSeconds);
    banner->Click(); // loaded but hidden
    banner->Show();
    // The interstitial has no listener here, so its callbacks do not appear in the banner's list.
    // The frames run while it loads also deliver the banner's impression.
    LoadAndWait(Ads::Interstitial(), kLoadSeconds);
    // Takes the screen immediately; no frame is needed before the next click is dropped.
    Ads::Interstitial().Show();
    banner->Click(); // the interstitial covers it
    std::vector<std::string> clicks;
    // rfind with position 0 only matches at the start of the line, which picks out the recorded
    // clicks.
    for (const auto& line : Transcript())
        if (line.rfind("Click", 0) == 0) clicks.push_back(line);
    EXPECT_EQ(clicks, (std::vector<std::string>{
                          "Click banner [dropped: the banner is not on screen]",
                          "Click banner [dropped: the banner is not on screen]",
                          "Click banner [dropped: another ad is showing]",
                      }));
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded banner-1", "revenue 0.0005 USD"})) << "no callback";
    EXPECT_EQ(Ads::ShowingAdFormat(), AdFormat::Interstitial);
}

} // namespace
} // namespace AdsTesting
