/*
 * Applies the ad settings, starts the SDK and takes its answer in a callback. On success it marks
 * the SDK ready, tells listeners, then finds the three loaders on its own object and starts them
 * with itself as owner; on failure it logs and raises the failure event. The banner calls record
 * the wanted state and pass it to the loader when one is present.
 */
#include "Ads/AdsInitializer.h"

#include "Ads/BannerAdLoader.h"
#include "Ads/InterstitialAdLoader.h"
#include "Ads/RewardAdLoader.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/Ads.h"

namespace Ostrel::Ads {

void AdsInitializer::Awake() {
    instance.Claim(this);
    DontDestroyOnLoad(gameObject());
    if (Engine::AdsConfiguration* configuration = adsConfiguration.Get())
        Engine::Ads::ApplyConfiguration(*configuration);
    // Subscribed before Initialize, so an answer that arrives during that call is not missed.
    Engine::Ads::OnSdkInitialized.Subscribe(
        this, [this](bool success, const Engine::AdError& error) { OnAdSdkInitialized(success, error); });
    Engine::Ads::Initialize();
}

void AdsInitializer::OnDestroy() {
    instance.Release(this);
}

void AdsInitializer::OnAdSdkInitialized(bool success, const Engine::AdError& error) {
    if (!success) {
        Engine::Log::Error("[ADS] The ads SDK could not be initialized: " + error.message);
        OnAdsInitializationFailed.Raise();
        return;
    }
    Engine::Log::Info("[ADS] Ads SDK initialized!");
    InitializedSDK = true;
    // Listeners run before the loader references below are filled, so a handler of this event must
    // not rely on them yet.
    OnAdsInitialized.Raise();
    bannerAdLoader = Engine::Ref<BannerAdLoader>(GetComponent<BannerAdLoader>());
    interstitialAdLoader = Engine::Ref<InterstitialAdLoader>(GetComponent<InterstitialAdLoader>());
    rewardAdLoader = Engine::Ref<RewardAdLoader>(GetComponent<RewardAdLoader>());
    if (BannerAdLoader* loader = bannerAdLoader.Get()) loader->Initialize(this);
    if (InterstitialAdLoader* loader = interstitialAdLoader.Get()) loader->Initialize(this);
    if (RewardAdLoader* loader = rewardAdLoader.Get()) loader->Initialize(this);
}

void AdsInitializer::ShowBannerAds() {
    IsBannerShown = true;
    if (BannerAdLoader* loader = bannerAdLoader.Get()) loader->SetBannerState(true);
}

void AdsInitializer::HideBannerAds() {
    IsBannerShown = false;
    if (BannerAdLoader* loader = bannerAdLoader.Get()) loader->SetBannerState(false);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<AdsInitializer>("AdsInitializer")
                                .Field("adsConfiguration", &AdsInitializer::adsConfiguration);
}

} // namespace Ostrel::Ads
