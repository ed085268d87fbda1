#pragma once
// What the ads stand-in will do, set by tests and the headless host: how its next start, loads and shows
// turn out, what an impression pays and how long things take. Without a script it behaves as a healthy SDK
// with good fill: the start succeeds, every load fills, every ad plays to its end.
//
// Outcomes queue per format and are used up in order: two NoFill(Rewarded) calls make the next two rewarded
// loads find no ad, and the third fills. For a banner, the show outcomes apply to clicks on it (its landing
// page is the ad that opens). Durations are seconds of real time, counted by the frame loop.
//
// Main thread only. The runtime reset (and Ads::ResetForTests) clears the script and restores the defaults.
#include "engine/services/AdsTypes.h"

#include <string>

namespace Engine {

enum class AdLoadOutcome { Fill, NoFill, Failure };
enum class AdShowOutcome { WatchedToEnd, ClosedEarly, OpenFails };

class AdsScript {
public:
    static constexpr float kDefaultInitializeSeconds = 0.25f;
    static constexpr float kDefaultLoadSeconds = 0.5f;
    static constexpr float kDefaultBannerLandingSeconds = 3.0f;
    static constexpr float kDefaultInterstitialSeconds = 5.0f;
    static constexpr float kDefaultRewardedSeconds = 15.0f;
    static constexpr double kDefaultBannerRevenue = 0.0005;
    static constexpr double kDefaultInterstitialRevenue = 0.01;
    static constexpr double kDefaultRewardedRevenue = 0.02;

    // The next Initialize reports failure with this message.
    static void FailInitialization(std::string message = "The ad network could not be reached");

    // The next load of the format finds no ad ("No fill"), or fails with the message.
    static void NoFill(AdFormat format);
    static void FailLoad(AdFormat format, std::string message = "The ad request timed out");

    // The next show of the format: fails to open; is closed by the viewer `afterSeconds` after it opened
    // (at the latest when its countdown ends), before any reward; or is watched to the end (the default).
    static void FailOpen(AdFormat format, std::string message = "The ad could not be displayed");
    static void CloseEarly(AdFormat format, float afterSeconds = 0);
    static void WatchToEnd(AdFormat format);

    // What each impression of the format pays. A negative or non-finite revenue, or an empty currency, is
    // refused with a warning and the previous value stays.
    static void SetRevenue(AdFormat format, double revenue, std::string currency = "USD");

    // Timings. A negative or non-finite number of seconds is refused with a warning.
    static void SetInitializeSeconds(float seconds);
    static void SetLoadSeconds(float seconds);
    // How long an ad of the format plays (a banner: how long its landing page stays open).
    static void SetAdSeconds(AdFormat format, float seconds);

    // What the stand-in takes: each Take uses up the first scripted outcome (or gives the default).
    struct Initialization {
        bool succeeds = true;
        std::string message;
    };
    struct Load {
        AdLoadOutcome outcome = AdLoadOutcome::Fill;
        std::string message;
    };
    struct Show {
        AdShowOutcome outcome = AdShowOutcome::WatchedToEnd;
        float closeAfterSeconds = 0;
        std::string message;
    };
    static Initialization TakeInitialization();
    static Load TakeLoad(AdFormat format);
    static Show TakeShow(AdFormat format);
    static AdRevenue Revenue(AdFormat format);
    static float InitializeSeconds();
    static float LoadSeconds();
    static float AdSeconds(AdFormat format);

    // No script, default timings and revenues.
    static void Reset();
};

} // namespace Engine
