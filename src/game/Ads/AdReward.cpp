#include "Ads/AdReward.h"

#include "Ads/AdsManager.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel::Ads::AdRewards {

void AdReward::HandleRewardedAdFailed() {
    // A popup that paused the game let go of its hold when it was hidden for the video.
    OnRewardFailed().Raise();
}

void AdReward::HandleRewardedAdSuccessful() {
    OnRewardGranted().Raise();
}

void AdReward::OnGetWithVideoButtonClick() {
    if (AdsManager* ads = AdsManager::Instance()) ads->AcceptRewardedVideoAd(this);
}

void AdReward::OnDeclineButtonClick() {
    OnRewardFailed().Raise();
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<AdReward>("AdReward")
                                .Field("HardCurrencyPrice", &AdReward::hardCurrencyPrice)
                                .Field("Reward", &AdReward::reward);
}

} // namespace Ostrel::Ads::AdRewards
