/*
 * Asks the ads manager for one rewarded video per hand-out, using videoRequested as a latch that
 * DeInit releases.
 */
#include "Ads/WatchToEarnReward.h"

#include "Ads/AdsManager.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel::Ads::AdRewards {

void WatchToEarnReward::Init() {
    AdsManager* ads = AdsManager::Instance();
    if (videoRequested || !ads || !ads->IsRewardedVideoReady()) return;
    // Set before the request, so a nested Init cannot ask twice.
    videoRequested = true;
    ads->AcceptRewardedVideoAd(this);
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<WatchToEarnReward>("WatchToEarnReward").Inherits<AdReward>();
}

} // namespace Ostrel::Ads::AdRewards
