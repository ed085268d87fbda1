#pragma once
// AdReward: anything the player takes by watching a rewarded video or paying hard currency. The base answers
// the types NotSpawnable and AutoAcceptedRewardedAd; reward kinds override them.
#include "Ads/AdRewardType.h"
#include "Ads/GenericAdRewardType.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Ostrel::Ads::AdRewards {

class AdReward : public Engine::Component {
public:
    // Outcome events; listeners are added by code (the pool removes them all when the reward comes back).
    Engine::Event<> OnRewardGranted;
    Engine::Event<> OnRewardFailed;

    virtual GenericAdRewardType GenericRewardType() const { return GenericAdRewardType::NotSpawnable; }
    virtual AdRewardType RewardType() const { return AdRewardType::AutoAcceptedRewardedAd; }
    // Called by the pool when the reward is handed out and when it comes back.
    virtual void Init() {}
    virtual void DeInit() {}
};

} // namespace Ostrel::Ads::AdRewards
