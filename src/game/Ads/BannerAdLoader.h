#pragma once
// BannerAdLoader: the banner view at the bottom centre of the screen, loaded once and hidden until the ads
// manager shows it. A banner that fails to load is not retried.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/services/Ads.h"

#include <memory>

namespace Ostrel::Ads {

class AdsInitializer;

class BannerAdLoader : public Engine::Component {
public:
    static constexpr const char* kRevenueEventPrefix = "banner_ad_revenue_";

    Engine::Ref<AdsInitializer> initializer;
    std::shared_ptr<Engine::BannerView> bannerAdView;

    BannerAdLoader() { SetReceivesUpdates(false); }
    void Initialize(AdsInitializer* owner);
    void LoadBannerAd();
    void SetBannerState(bool shown);

    void OnBannerAdPayRevenueEvent(const Engine::AdInfo& ad, const Engine::AdRevenue& revenue);

private:
    void SetupEventCallbacks();
};

} // namespace Ostrel::Ads
