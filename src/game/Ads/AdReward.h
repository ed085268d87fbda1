#pragma once
// AdReward: anything the player takes by watching a rewarded video or paying hard currency. The ads manager
// reports a video's outcome through HandleRewardedAdSuccessful / HandleRewardedAdFailed, which raise the
// outcome events; reward kinds add their effect. The base answers the types NotSpawnable and
// AutoAcceptedRewardedAd; kinds override them.
#include "Ads/IAdReward.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Ostrel::Ads::AdRewards {

class AdReward : public Engine::Component, public IAdReward {
public:
    // Editor-set ("HardCurrencyPrice", "Reward").
    int hardCurrencyPrice = 0;
    int reward = 0;

    // Outcome events; listeners are added by code (the pool removes them all when the reward comes back).
    Engine::Event<>& OnRewardGranted() override { return onRewardGranted; }
    Engine::Event<>& OnRewardFailed() override { return onRewardFailed; }
    GenericAdRewardType GenericRewardType() const override { return GenericAdRewardType::NotSpawnable; }
    AdRewardType RewardType() const override { return AdRewardType::AutoAcceptedRewardedAd; }
    Engine::GameObject* RewardObject() const override { return gameObject(); }
    int HardCurrencyPrice() const override { return hardCurrencyPrice; }
    int Reward() const override { return reward; }
    // Called by the pool when the reward is handed out and when it comes back.
    void Init() override {}
    void DeInit() override {}
    void SetReward(int rewardAmount) override { reward = rewardAmount; }

    // The video failed or was closed early: OnRewardFailed.
    virtual void HandleRewardedAdFailed();
    // The video was watched (or the price paid): OnRewardGranted.
    virtual void HandleRewardedAdSuccessful();
    virtual void OnGetWithHCButtonClick() {}
    // Asks the ads manager for a video for this reward.
    virtual void OnGetWithVideoButtonClick();
    virtual void OnDeclineButtonClick();

private:
    Engine::Event<> onRewardGranted;
    Engine::Event<> onRewardFailed;
};

} // namespace Ostrel::Ads::AdRewards
