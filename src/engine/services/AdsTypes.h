#pragma once
// The values the ad-mediation stand-in hands to its callbacks: which ad, what went wrong, what it earned.
#include <string>
#include <string_view>

namespace Engine {

enum class AdFormat { Banner, Interstitial, Rewarded };

// "banner", "interstitial", "rewarded": the format as written in records and descriptions.
std::string_view AdFormatName(AdFormat format);

enum class AdErrorCode {
    None,
    NotInitialized,       // a call before the SDK reported a successful start
    InitializationFailed, // the start itself failed
    NoFill,               // the network had no ad to give
    LoadFailed,           // the load failed for another reason (network, time-out)
    NotReady,             // show without a loaded ad
    AlreadyShowing,       // show while another ad covers the screen
    OpenFailed,           // the loaded ad could not be shown
};

struct AdError {
    AdErrorCode code = AdErrorCode::None;
    std::string message;
};

// One ad as the SDK describes it. A callback about a failed load carries the format only.
struct AdInfo {
    AdFormat format = AdFormat::Banner;
    std::string creativeId; // "interstitial-3": the third ad loaded in this run; empty before a load
    std::string placement;  // as passed to Show; empty until then
    std::string network = "LocalStandIn";

    // The ad as one line of JSON, what the real SDK's description text holds:
    // {"format":"interstitial","network":"LocalStandIn","creativeId":"interstitial-3","placement":""}
    std::string JsonDescription() const;
};

// What one impression paid.
struct AdRevenue {
    double revenue = 0;
    std::string currency; // ISO code, "USD"
};

enum class BannerSize { Standard }; // 320 x 50 points
enum class BannerPosition { BottomCenter, TopCenter };

} // namespace Engine
