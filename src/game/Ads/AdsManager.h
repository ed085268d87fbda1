#pragma once
// AdsManager: the ad policy. Banners and interstitials stay off until ads are activated (for good, stored
// under "ads_activated"); once on, the banner shows while the game runs and an interstitial comes when the
// game clock has passed the interval since the last one, announced by a three-second warning bar and paid
// with a little soft currency when it closes. Rewarded videos run for any AdReward and report back to it;
// each reward is granted at most once, whatever order the SDK's earned and closed callbacks come in.
#include "Ads/AdReward.h"
#include "Managers/ManagerBase.h"
#include "Utils/SceneInstance.h"

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/services/AdsTypes.h"

#include <string_view>

namespace Engine {
class CanvasGroup;
class Image;
} // namespace Engine

namespace Ostrel::Ads {

class AdsManager : public ManagerBase {
public:
    using AdReward = AdRewards::AdReward;

    static constexpr const char* kAdsActivatedKey = "ads_activated";
    static constexpr const char* kFirstInterstitialKey = "first_interstitial_interaction";
    static constexpr const char* kFirstRewardedKey = "first_rewarded_interaction";
    static constexpr const char* kTotalRewardedCountKey = "total_rv_count";
    static constexpr const char* kRemoteIntervalKey = "int_ads_interval";
    static constexpr float kRemoteReadDelaySeconds = 2;
    static constexpr float kIntervalCheckSeconds = 10;
    // How long a rewarded video closed before its earned callback waits for it before it counts as failed.
    static constexpr float kEarnedGraceSeconds = 1;

    // Editor-set; each may be absent.
    Engine::Ref<Engine::CanvasGroup> adWarningParent;
    Engine::Ref<Engine::Image> adWarningProgressImage;

    Engine::Event<AdReward*> OnRewardedAdSuccess;
    Engine::Event<AdReward*> OnRewardedAdFail;
    Engine::Event<AdReward*> OnRewardedAdHidden;

    int interstitialAdInterval = 60;
    int defaultInterstitialAdInterval = 60;
    float lastInterstitialTime = 0;
    float adWarningLifetime = 3;
    int interstitialAdReward = 50;
    Engine::Ref<AdReward> ActiveRewardedAd;

    static AdsManager* Instance() { return instance.Get(); }

    AdsManager();
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool AdsActivated() const { return adsActivated; }
    void SetAdsActivated();
    bool IsRewardedVideoReady() const;

    void Initialize() override;
    void SetupCallbacks();
    void CheckInterstitialAdsInterval();
    void ShowInterstitialAd();
    Engine::Task<void> StartInterstitialAd();
    void CompleteInterstitial();

    void AcceptRewardedVideoAd(AdReward* reward);

    // SDK callbacks.
    void InterstitialAdCallback(const Engine::AdInfo& ad);
    void InterstitialAdOpenFailedCallback(const Engine::AdInfo& ad, const Engine::AdError& error);
    void RewardedVideoAdCallback(const Engine::AdInfo& ad);
    void RewardedVideoAdFailedCallBack(const Engine::AdInfo& ad, const Engine::AdError& error);
    void RewardedVideoAdHidden(const Engine::AdInfo& ad);

    // The remote interval when it is a whole positive number of seconds; nothing otherwise.
    static int ParseInterval(std::string_view text);

private:
    Engine::Task<void> ReadRemoteIntervalAfterDelay();
    Engine::Task<void> FailClosedRewardAfterGrace(unsigned closeSerial);
    void FailReward(AdReward* reward, Engine::Event<AdReward*>& event);

    bool adsActivated = false;
    bool isDuplicate = false;
    // A rewarded video that closed before its earned callback: granted if earned follows within the grace.
    Engine::Ref<AdReward> closedRewardedAd;
    unsigned closeSerial = 0;
    static inline SceneInstance<AdsManager, DuplicateRule::DestroyComponent> instance;
};

} // namespace Ostrel::Ads
