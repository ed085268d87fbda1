/*
 * Drives the rewarded video's load cycle from the ad service's callbacks. Initialize subscribes
 * and requests the first video; a close or a failed show requests another at once, and a failed
 * load retries after a delay based on retryAttempt. Earning the reward is just reported to
 * analytics here, so the player's payout does not come from this class.
 */
#include "Ads/RewardAdLoader.h"

#include "Ads/AdLoadRetry.h"
#include "Ads/AdRevenueReport.h"
#include "Ads/AdsInitializer.h"
#include "Analytics/GameAnalytics.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/services/Ads.h"

namespace Ostrel::Ads {

using Analytics::GameAnalytics;

RewardAdLoader::RewardAdLoader() {
    SetReceivesUpdates(false);
    // The name must match the one passed to Invoke in OnRewardAdLoadFailedEvent.
    RegisterInvokable("LoadRewardAd", [this] { LoadRewardAd(); });
}

void RewardAdLoader::Initialize(AdsInitializer* owner) {
    initializer = Engine::Ref<AdsInitializer>(owner);
    // Handlers go in before the load request, so an early result is not missed.
    SetupEventCallbacks();
    LoadRewardAd();
    // Tells the owner that loading has begun; a video may still be some time away or fail to load.
    if (owner) owner->InitializedRewardeds = true;
    Engine::Log::Info("[ADS] Rewarded ads initialized!");
}

void RewardAdLoader::SetupEventCallbacks() {
    Engine::RewardedAd& ad = Engine::Ads::Rewarded();
    ad.OnAdLoaded.Subscribe(this, [this](const Engine::AdInfo& a) { OnRewardAdLoadedEvent(a); });
    ad.OnAdLoadFailed.Subscribe(
        this, [this](const Engine::AdInfo& a, const Engine::AdError& e) { OnRewardAdLoadFailedEvent(a, e); });
    ad.OnAdOpened.Subscribe(this, [this](const Engine::AdInfo& a) { OnRewardAdOpenedEvent(a); });
    ad.OnAdOpenFailed.Subscribe(
        this, [this](const Engine::AdInfo& a, const Engine::AdError& e) { OnRewardAdOpenFailedEvent(a, e); });
    ad.OnAdEarned.Subscribe(this, [this](const Engine::AdInfo& a) { OnRewardAdEarnedEvent(a); });
    ad.OnAdClosed.Subscribe(this, [this](const Engine::AdInfo& a) { OnRewardAdClosedEvent(a); });
    ad.OnAdPayRevenue.Subscribe(this, [this](const Engine::AdInfo& a, const Engine::AdRevenue& r) {
        OnRewardAdPayRevenueEvent(a, r);
    });
}

void RewardAdLoader::LoadRewardAd() {
    Engine::Ads::Rewarded().Load();
}

void RewardAdLoader::OnRewardAdLoadedEvent(const Engine::AdInfo&) {
    retryAttempt = 0;
}

void RewardAdLoader::OnRewardAdLoadFailedEvent(const Engine::AdInfo&, const Engine::AdError&) {
    // Counts failures in a row: two failed loads pass 1 and then 2 to the delay, and a load that
    // succeeds resets the count, so a later failure passes 1 again.
    ++retryAttempt;
    Invoke("LoadRewardAd", AdRetryDelaySeconds(retryAttempt));
}

// Opening needs no action: the replacement is requested when the video closes or fails to show.
void RewardAdLoader::OnRewardAdOpenedEvent(const Engine::AdInfo&) {}

// Reports the reward without loading, because the close event brings the next load, whether or not
// the video was earned.
void RewardAdLoader::OnRewardAdEarnedEvent(const Engine::AdInfo& ad) {
    GameAnalytics::AddAdEvent(Engine::GAAdAction::RewardReceived, Engine::GAAdType::RewardedVideo,
                              ad.JsonDescription(), "rewarded");
}

void RewardAdLoader::OnRewardAdOpenFailedEvent(const Engine::AdInfo& ad, const Engine::AdError& error) {
    // A video that could not be shown is replaced right away, without the back-off delay used for
    // failed loads.
    LoadRewardAd();
    GameAnalytics::AddAdEvent(Engine::GAAdAction::FailedShow, Engine::GAAdType::RewardedVideo,
                              ad.JsonDescription(), error.message);
}

void RewardAdLoader::OnRewardAdClosedEvent(const Engine::AdInfo&) {
    LoadRewardAd();
}

void RewardAdLoader::OnRewardAdPayRevenueEvent(const Engine::AdInfo&, const Engine::AdRevenue& revenue) {
    ReportAdRevenue(kRevenueEventPrefix, revenue);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<RewardAdLoader>("RewardAdLoader");
}

} // namespace Ostrel::Ads
