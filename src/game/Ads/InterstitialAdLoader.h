#pragma once
// InterstitialAdLoader: keeps one interstitial loaded: the first load once the SDK has started, a new load
// after each close or failed show, and retries with back-off after failed loads.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/services/AdsTypes.h"

namespace Ostrel::Ads {

class AdsInitializer;

class InterstitialAdLoader : public Engine::Component {
public:
    static constexpr const char* kRevenueEventPrefix = "int_ad_revenue_";

    Engine::Ref<AdsInitializer> initializer;
    int retryAttempt = 0;

    InterstitialAdLoader();
    void Initialize(AdsInitializer* owner);
    void LoadInterstitialAd();

    void OnInterstitialAdLoadedEvent(const Engine::AdInfo& ad);
    void OnInterstitialAdLoadFailedEvent(const Engine::AdInfo& ad, const Engine::AdError& error);
    void OnInterstitialAdOpenedEvent(const Engine::AdInfo& ad);
    void OnInterstitialAdOpenFailedEvent(const Engine::AdInfo& ad, const Engine::AdError& error);
    void OnInterstitialAdClosedEvent(const Engine::AdInfo& ad);
    void OnInterstitialAdPayRevenueEvent(const Engine::AdInfo& ad, const Engine::AdRevenue& revenue);

private:
    void SetupEventCallbacks();
};

} // namespace Ostrel::Ads
