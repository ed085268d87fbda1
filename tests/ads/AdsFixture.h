#pragma once
// The ad service as the splash scene has it (the initializer with its three loaders), the ads manager, the
// game manager's state and the currencies, on the key-value store of CafeWorld. The stand-in SDK
// runs with its default script (healthy, good fill) unless a test scripts it.
#include "economy/CafeWorld.h"
#include "support/EngineFixture.h"

#include "Ads/AdReward.h"
#include "Ads/AdsInitializer.h"
#include "Ads/AdsManager.h"
#include "Ads/BannerAdLoader.h"
#include "Ads/InterstitialAdLoader.h"
#include "Ads/RewardAdLoader.h"
#include "Currency/CurrencyManager.h"
#include "GameShell/GameManager.h"

#include "engine/core/Time.h"
#include "engine/services/Ads.h"
#include "engine/services/AdsScript.h"

#include <fstream>
#include <string>

namespace AdsTests {

using Ostrel::Ads::AdsInitializer;
using Ostrel::Ads::AdsManager;
using Ostrel::Ads::AdRewards::AdReward;

// A reward that counts its outcomes.
class CountingReward : public AdReward {
public:
    int granted = 0, failed = 0;
    void HandleRewardedAdSuccessful() override {
        ++granted;
        AdReward::HandleRewardedAdSuccessful();
    }
    void HandleRewardedAdFailed() override {
        ++failed;
        AdReward::HandleRewardedAdFailed();
    }
};

class AdsFixture : public TestSupport::EngineFixture, public EconomyTests::CafeWorld {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        OpenCafe(*this);
        CafeScene(); // the game manager finds the café scene loaded and loads nothing
        game = CreateObject("Game Manager")->AddComponent<Ostrel::GameManager>();
        currency = CreateObject("Currency Manager")->AddComponent<Ostrel::CurrencySystem::CurrencyManager>();
    }
    void TearDown() override {
        CloseCafe();
        EngineFixture::TearDown();
    }

    // The remote configuration the analytics SDK reads when it starts.
    void SetRemoteConfig(const std::string& json) {
        std::ofstream(Engine::Application::PersistentDataPath() / "remote-config.json") << json;
        Engine::Analytics::ResetForTests();
        Engine::Analytics::Initialize();
    }

    void StartAdService() {
        Engine::GameObject* go = CreateObject("Ads Service");
        go->SetActive(false);
        go->AddComponent<Ostrel::Ads::BannerAdLoader>();
        interstitialLoader = go->AddComponent<Ostrel::Ads::InterstitialAdLoader>();
        rewardLoader = go->AddComponent<Ostrel::Ads::RewardAdLoader>();
        initializer = go->AddComponent<AdsInitializer>();
        go->SetActive(true);
    }
    void StartAdsManager() {
        ads = CreateObject("Ads Manager")->AddComponent<AdsManager>();
        Frame();
    }
    // Service, manager, `sdkReadySeconds` for the SDK to start and load, and the game started.
    void StartAds(double sdkReadySeconds) {
        StartAdService();
        StartAdsManager();
        RunSeconds(sdkReadySeconds);
        game->SetGameState(Ostrel::GameManager::GameStates::Started);
    }

    // Calls of the stand-in SDK named `call` for `format` ("" for any).
    static int CountAdCalls(const std::string& call, const std::string& format = "") {
        int n = 0;
        for (const auto& c : Engine::Ads::Calls())
            if (c.call == call && (format.empty() || c.Arg("format") == format)) ++n;
        return n;
    }
    int Soft() const { return currency->GetSoftCurrencyBalance(); }
    int Hard() const { return currency->GetHardCurrencyBalance(); }
    int Stored(const char* key) const { return store->GetData<int>(key, 0); }

    Ostrel::GameManager* game = nullptr;
    Ostrel::CurrencySystem::CurrencyManager* currency = nullptr;
    AdsInitializer* initializer = nullptr;
    Ostrel::Ads::InterstitialAdLoader* interstitialLoader = nullptr;
    Ostrel::Ads::RewardAdLoader* rewardLoader = nullptr;
    AdsManager* ads = nullptr;
};

} // namespace AdsTests
