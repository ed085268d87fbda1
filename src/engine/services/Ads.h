#pragma once
// The ad-mediation SDK, as a local stand-in that behaves like the real one: a build configuration applied
// before the start, a start that reports its result, a banner view, and the process-wide interstitial and
// rewarded video, each with load, is-loaded and show, and the SDK's callbacks.
//
// Like the real SDK it answers later, never inside the call: starts, loads, opens and closes are
// delivered on the frame loop (tasks phase), after a simulated delay of real time (AdsScript sets the
// delays and the outcomes). A call the SDK cannot carry out is recorded as dropped, logged as a warning
// and, where the real SDK would call back, answered by the failure callback. Callbacks come in the SDK's
// order: loaded or load failed; opened, then revenue paid; for a rewarded video watched to the end,
// earned, then closed. Showing an ad uses up the loaded one: the unit is empty again until the next load.
//
// Every call and every callback delivered is recorded in order, in memory for tests and as one JSON line
// each in "ads.jsonl" in the persistent data folder. Queries (IsLoaded, IsInitialized, the host's state)
// are not recorded.
//
// Only one ad covers the screen at a time (an interstitial, a rewarded video or a banner's landing page).
// The desktop host draws a stand-in for it from IsShowingAd, ShowingAdFormat and ShowingAdSecondsLeft, and
// calls Close when the viewer presses its close button: after the countdown the ad counts as watched to
// the end, before it as closed early. Without a viewer (tests, the headless host) an ad closes by itself
// when its countdown ends, unless SetViewerCloses(true).
//
// Main thread only. The runtime reset clears the SDK (and its subscribers) like ResetForTests.
#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "engine/services/AdsConfiguration.h"
#include "engine/services/AdsTypes.h"
#include "engine/services/ServiceLog.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct AdsSdk;

// What every ad format has: one ad loaded at a time, and the callbacks.
class AdUnit : public std::enable_shared_from_this<AdUnit> {
public:
    Event<const AdInfo&> OnAdLoaded;
    Event<const AdInfo&, const AdError&> OnAdLoadFailed;
    Event<const AdInfo&> OnAdOpened;
    Event<const AdInfo&, const AdError&> OnAdOpenFailed;
    Event<const AdInfo&> OnAdClosed;
    Event<const AdInfo&, const AdRevenue&> OnAdPayRevenue;

    AdUnit(const AdUnit&) = delete;
    AdUnit& operator=(const AdUnit&) = delete;
    virtual ~AdUnit() = default;

    AdFormat Format() const { return format_; }
    // Asks for an ad: OnAdLoaded or OnAdLoadFailed follows on a later frame. Dropped (no callback) while a
    // load runs or an ad is loaded; answered by OnAdLoadFailed before the SDK has started.
    void Load();
    bool IsLoaded() const { return state_ == LoadState::Loaded; }
    bool IsLoading() const { return state_ == LoadState::Loading; }
    // The loaded ad; the format alone when none is loaded.
    const AdInfo& LoadedAd() const { return ad_; }

protected:
    explicit AdUnit(AdFormat format) : format_(format), ad_{format} {}

private:
    friend struct AdsSdk;
    enum class LoadState { Empty, Loading, Loaded };
    AdFormat format_;
    LoadState state_ = LoadState::Empty;
    AdInfo ad_;
    unsigned loadSerial_ = 0;     // tells a load's answer from one that was overtaken by a reset
    bool impressionPaid_ = false; // banners: the loaded ad's impression was reported
};

// A banner of a fixed size at an edge of the screen. It is on screen (IsVisible) while it is shown and has
// an ad; each ad it loads pays once, when it first comes on screen.
class BannerView : public AdUnit {
public:
    BannerSize Size() const { return size_; }
    BannerPosition Position() const { return position_; }
    // The banner's size in points (320 x 50).
    Vector2 SizeInPoints() const { return {320, 50}; }

    void Show();
    void Hide();
    bool IsShown() const { return shown_; }
    bool IsVisible() const { return shown_ && IsLoaded(); }
    // The viewer taps the banner: its landing page opens over the game (OnAdOpened), and OnAdClosed follows
    // when it is closed. Dropped while the banner is not on screen or another ad is showing.
    void Click();

private:
    friend struct AdsSdk;
    BannerView(BannerSize size, BannerPosition position)
        : AdUnit(AdFormat::Banner), size_(size), position_(position) {}
    BannerSize size_;
    BannerPosition position_;
    bool shown_ = false;
};

// The process-wide interstitial.
class InterstitialAd : public AdUnit {
public:
    // Shows the loaded ad. Without one (or while another ad shows) OnAdOpenFailed follows.
    void Show(std::string_view placement = {});

private:
    friend struct AdsSdk;
    InterstitialAd() : AdUnit(AdFormat::Interstitial) {}
};

// The process-wide rewarded video: OnAdEarned comes before OnAdClosed when it was watched to the end.
class RewardedAd : public AdUnit {
public:
    Event<const AdInfo&> OnAdEarned;

    void Show(std::string_view placement = {});

private:
    friend struct AdsSdk;
    RewardedAd() : AdUnit(AdFormat::Rewarded) {}
};

class Ads {
public:
    static constexpr std::string_view kFileName = "ads.jsonl";

    // The start's result: success, and the error when it failed.
    static inline Event<bool, const AdError&> OnSdkInitialized;

    // Start-up, in this order. The configuration is dropped once Initialize was called, and when the
    // privacy dialog is on without an http or https privacy-policy link (the dialog then stays off).
    static void ApplyConfiguration(const AdsConfiguration& configuration);
    // Starts the SDK; OnSdkInitialized follows on a later frame. After a failed start it may be called
    // again; while starting or started it is dropped.
    static void Initialize();
    static bool IsInitialized();

    // A banner view; it stays with the SDK for the rest of the run.
    static std::shared_ptr<BannerView> CreateBanner(BannerSize size, BannerPosition position);
    static InterstitialAd& Interstitial();
    static RewardedAd& Rewarded();

    // For the desktop host: the ad covering the screen, and its close button.
    static bool IsShowingAd();
    static AdFormat ShowingAdFormat();
    static const std::string& ShowingAdPlacement();
    // Its length, and the seconds left of its countdown (0 once it has played to the end). The countdown
    // starts when OnAdOpened is delivered.
    static float ShowingAdSeconds();
    static float ShowingAdSecondsLeft();
    // The viewer closes the ad: false (and recorded as dropped) when none is showing.
    static bool Close();
    // true: an ad that played to the end waits for Close (the desktop host); false (default): it closes
    // by itself.
    static void SetViewerCloses(bool viewerCloses);
    // Every banner made so far (the host draws the visible ones).
    static const std::vector<std::shared_ptr<BannerView>>& Banners();

    // For tests: the calls and callbacks so far, in order; Clear forgets them (the file keeps its lines).
    static std::vector<ServiceCall> Calls();
    static void Clear();
    // Back to a fresh process: not started, no configuration, no banners, empty units, no subscribers, no
    // script, no recorded calls.
    static void ResetForTests();
};

} // namespace Engine
