/*
 * Turns the ad service's interstitial callbacks into a load cycle. Initialize subscribes and asks
 * for the first ad; after that a close or a failed show asks for the next one at once, while a
 * failed load asks again after a delay. retryAttempt counts the failed loads in a row and feeds
 * that delay. No ad is shown from here; the remaining handlers pass events on to analytics and
 * revenue reporting.
 */
#include "Ads/InterstitialAdLoader.h"

#include "Ads/AdLoadRetry.h"
#include "Ads/AdRevenueReport.h"
#include "Ads/AdsInitializer.h"
#include "Analytics/GameAnalytics.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/services/Ads.h"

namespace Ostrel::Ads {

using Analytics::GameAnalytics;

InterstitialAdLoader::InterstitialAdLoader() {
    // The work is driven by ad callbacks and the delayed Invoke, so no per-frame update is needed.
    SetReceivesUpdates(false);
    // The retry in OnInterstitialAdLoadFailedEvent finds this action by its name, so both strings
    // must stay equal.
    RegisterInvokable("LoadInterstitialAd", [this] { LoadInterstitialAd(); });
}

void InterstitialAdLoader::Initialize(AdsInitializer* owner) {
    initializer = Engine::Ref<AdsInitializer>(owner);
    // Subscribing comes before the first load, so that load's outcome already has a handler, even
    // if it is reported during the call.
    SetupEventCallbacks();
    LoadInterstitialAd();
    // Means that the handlers are in place and a load has been requested, not that an ad is ready
    // to show.
    if (owner) owner->InitializedInterstitials = true;
    Engine::Log::Info("[ADS] Interstitial ads initialized!");
}

void InterstitialAdLoader::SetupEventCallbacks() {
    Engine::InterstitialAd& ad = Engine::Ads::Interstitial();
    ad.OnAdLoaded.Subscribe(this, [this](const Engine::AdInfo& a) { OnInterstitialAdLoadedEvent(a); });
    ad.OnAdLoadFailed.Subscribe(this, [this](const Engine::AdInfo& a, const Engine::AdError& e) {
        OnInterstitialAdLoadFailedEvent(a, e);
    });
    ad.OnAdOpened.Subscribe(this, [this](const Engine::AdInfo& a) { OnInterstitialAdOpenedEvent(a); });
    ad.OnAdOpenFailed.Subscribe(this, [this](const Engine::AdInfo& a, const Engine::AdError& e) {
        OnInterstitialAdOpenFailedEvent(a, e);
    });
    ad.OnAdClosed.Subscribe(this, [this](const Engine::AdInfo& a) { OnInterstitialAdClosedEvent(a); });
    ad.OnAdPayRevenue.Subscribe(this, [this](const Engine::AdInfo& a, const Engine::AdRevenue& r) {
        OnInterstitialAdPayRevenueEvent(a, r);
    });
}

void InterstitialAdLoader::LoadInterstitialAd() {
    Engine::Ads::Interstitial().Load();
}

void InterstitialAdLoader::OnInterstitialAdLoadedEvent(const Engine::AdInfo&) {
    retryAttempt = 0;
}

void InterstitialAdLoader::OnInterstitialAdLoadFailedEvent(const Engine::AdInfo&, const Engine::AdError&) {
    // Incremented before the delay is computed, so the first failure passes 1 and the next in a
    // row passes 2; a successful load sets the count back to 0 and the sequence starts again at 1.
    ++retryAttempt;
    Invoke("LoadInterstitialAd", AdRetryDelaySeconds(retryAttempt));
}

void InterstitialAdLoader::OnInterstitialAdOpenedEvent(const Engine::AdInfo& ad) {
    GameAnalytics::AddAdEvent(Engine::GAAdAction::Clicked, Engine::GAAdType::Interstitial,
                              ad.JsonDescription(), "interstitial");
}

void InterstitialAdLoader::OnInterstitialAdOpenFailedEvent(const Engine::AdInfo& ad,
                                                           const Engine::AdError& error) {
    // A failed show asks for a fresh ad here and does not touch retryAttempt, which counts load
    // failures alone.
    LoadInterstitialAd();
    GameAnalytics::AddAdEvent(Engine::GAAdAction::FailedShow, Engine::GAAdType::Interstitial,
                              ad.JsonDescription(), error.message);
}

void InterstitialAdLoader::OnInterstitialAdClosedEvent(const Engine::AdInfo&) {
    LoadInterstitialAd();
}

void InterstitialAdLoader::OnInterstitialAdPayRevenueEvent(const Engine::AdInfo&,
                                                           const Engine::AdRevenue& revenue) {
    ReportAdRevenue(kRevenueEventPrefix, revenue);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<InterstitialAdLoader>("InterstitialAdLoader");
}

} // namespace Ostrel::Ads
