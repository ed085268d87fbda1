#pragma once
// AdsInitializer: starts the ad SDK with its privacy settings and, once the SDK reports success, the banner,
// interstitial and rewarded loaders on its own object. Holds the readiness flags and the banner's visibility.
// The first one is Instance and survives scene loads; a later one neither replaces it nor is destroyed.
#include "Utils/SceneInstance.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/services/AdsConfiguration.h"
#include "engine/services/AdsTypes.h"

namespace Ostrel::Ads {

class BannerAdLoader;
class InterstitialAdLoader;
class RewardAdLoader;

class AdsInitializer : public Engine::Component {
public:
    // Editor-set: the privacy dialog and the privacy-policy link (a deployment setting). Without a record the
    // dialog stays off.
    Engine::Ref<Engine::AdsConfiguration> adsConfiguration;

    Engine::Event<> OnAdsInitialized;
    Engine::Event<> OnAdsInitializationFailed;

    bool InitializedSDK = false;
    bool InitializedBanners = false;
    bool InitializedInterstitials = false;
    bool InitializedRewardeds = false;
    bool IsBannerShown = false;

    Engine::Ref<BannerAdLoader> bannerAdLoader;
    Engine::Ref<RewardAdLoader> rewardAdLoader;
    Engine::Ref<InterstitialAdLoader> interstitialAdLoader;

    static AdsInitializer* Instance() { return instance.Get(); }

    AdsInitializer() { SetReceivesUpdates(false); }
    void Awake() override;
    void OnDestroy() override;

    void ShowBannerAds();
    void HideBannerAds();
    void OnAdSdkInitialized(bool success, const Engine::AdError& error);

private:
    static inline SceneInstance<AdsInitializer, DuplicateRule::KeepFirst> instance;
};

} // namespace Ostrel::Ads
