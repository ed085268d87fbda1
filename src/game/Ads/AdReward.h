#pragma once
// AdReward: anything the player takes by watching a rewarded video or paying hard currency. The ads manager
// reports a video's outcome through HandleRewardedAdSuccessful / HandleRewardedAdFailed, which raise the
// outcome events; reward kinds add their effect. The base answers the types NotSpawnable and
// AutoAcceptedRewardedAd; kinds override them.
#include "Ads/AdRewardType.h"
#include "Ads/GenericAdRewardType.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Ostrel::Ads::AdRewards {

class AdReward : public Engine::Component {
public:
    // Editor-set.
    int HardCurrencyPrice = 0;
    int Reward = 0;

    // Outcome events; listeners are added by code (the pool removes them all when the reward comes back).
    Engine::Event<> OnRewardGranted;
    Engine::Event<> OnRewardFailed;

    Engine::GameObject* RewardObject() const { return gameObject(); }
    void SetReward(int rewardAmount) { Reward = rewardAmount; }

    virtual GenericAdRewardType GenericRewardType() const { return GenericAdRewardType::NotSpawnable; }
    virtual AdRewardType RewardType() const { return AdRewardType::AutoAcceptedRewardedAd; }
    // Called by the pool when the reward is handed out and when it comes back.
    virtual void Init() {}
    virtual void DeInit() {}
    // The video failed or was closed early: OnRewardFailed.
    virtual void HandleRewardedAdFailed();
    // The video was watched (or the price paid): OnRewardGranted.
    virtual void HandleRewardedAdSuccessful();
    virtual void OnGetWithHCButtonClick() {}
    // Asks the ads manager for a video for this reward.
    virtual void OnGetWithVideoButtonClick();
    virtual void OnDeclineButtonClick();
};

} // namespace Ostrel::Ads::AdRewards
