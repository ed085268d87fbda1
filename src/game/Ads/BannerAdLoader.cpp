/*
 * Creates the banner view, hooks up revenue reporting, requests one load and leaves the view
 * hidden. AdsInitializer calls Initialize after the SDK is ready and later switches the view
 * through SetBannerState. Until Initialize has created the view, loading and switching do nothing.
 */
#include "Ads/BannerAdLoader.h"

#include "Ads/AdRevenueReport.h"
#include "Ads/AdsInitializer.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

namespace Ostrel::Ads {

void BannerAdLoader::Initialize(AdsInitializer* owner) {
    initializer = Engine::Ref<AdsInitializer>(owner);
    bannerAdView =
        Engine::Ads::CreateBanner(Engine::BannerSize::Standard, Engine::BannerPosition::BottomCenter);
    // Handlers are attached before the load, so revenue reported early is not lost. The method
    // uses the view unchecked and must follow its creation.
    SetupEventCallbacks();
    LoadBannerAd();
    // Hidden from the start to agree with IsBannerShown, which begins as false.
    bannerAdView->Hide();
    // AdsManager shows the banner only once this flag is set, so it comes after the view exists.
    if (owner) owner->InitializedBanners = true;
    Engine::Log::Info("[ADS] Banner ads initialized!");
}

void BannerAdLoader::SetupEventCallbacks() {
    // Loaded, failed to load, opened, failed to open and closed need nothing; only revenue is reported.
    bannerAdView->OnAdPayRevenue.Subscribe(
        this,
        [this](const Engine::AdInfo& ad, const Engine::AdRevenue& r) { OnBannerAdPayRevenueEvent(ad, r); });
}

void BannerAdLoader::LoadBannerAd() {
    if (bannerAdView) bannerAdView->Load();
}

void BannerAdLoader::SetBannerState(bool shown) {
    if (!bannerAdView) return;
    if (shown)
        bannerAdView->Show();
    else
        bannerAdView->Hide();
}

void BannerAdLoader::OnBannerAdPayRevenueEvent(const Engine::AdInfo&, const Engine::AdRevenue& revenue) {
    ReportAdRevenue(kRevenueEventPrefix, revenue);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<BannerAdLoader>("BannerAdLoader");
}

} // namespace Ostrel::Ads
