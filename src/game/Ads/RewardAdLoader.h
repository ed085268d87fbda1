#pragma once
// RewardAdLoader: keeps one rewarded video loaded: the first load once the SDK has started, a new load
// after each close or failed show, and retries with back-off after failed loads.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/services/AdsTypes.h"

namespace Ostrel::Ads {

class AdsInitializer;

class RewardAdLoader : public Engine::Component {
public:
    static constexpr const char* kRevenueEventPrefix = "rewarded_ad_revenue_";

    Engine::Ref<AdsInitializer> initializer;
    int retryAttempt = 0;

    RewardAdLoader();
    void Initialize(AdsInitializer* owner);
    void LoadRewardAd();

    void OnRewardAdLoadedEvent(const Engine::AdInfo& ad);
    void OnRewardAdLoadFailedEvent(const Engine::AdInfo& ad, const Engine::AdError& error);
    void OnRewardAdOpenedEvent(const Engine::AdInfo& ad);
    void OnRewardAdOpenFailedEvent(const Engine::AdInfo& ad, const Engine::AdError& error);
    void OnRewardAdEarnedEvent(const Engine::AdInfo& ad);
    void OnRewardAdClosedEvent(const Engine::AdInfo& ad);
    void OnRewardAdPayRevenueEvent(const Engine::AdInfo& ad, const Engine::AdRevenue& revenue);

private:
    void SetupEventCallbacks();
};

} // namespace Ostrel::Ads
