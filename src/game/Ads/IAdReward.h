#pragma once
// IAdReward: what the spawners, the pool and the HUD's watch-to-earn button need of a reward: its outcome
// events, its kind, its object and numbers, and its set-up when handed out and taken back.
#include "Ads/AdRewardType.h"
#include "Ads/GenericAdRewardType.h"

#include "engine/core/Event.h"

namespace Engine {
class GameObject;
}

namespace Ostrel::Ads::AdRewards {

class IAdReward {
public:
    virtual ~IAdReward() = default;

    // The outcome events, read and written in place (add a handler, drop them all).
    virtual Engine::Event<>& OnRewardGranted() = 0;
    virtual Engine::Event<>& OnRewardFailed() = 0;
    virtual GenericAdRewardType GenericRewardType() const = 0;
    virtual AdRewardType RewardType() const = 0;
    // The reward's scene object.
    virtual Engine::GameObject* RewardObject() const = 0;
    virtual int HardCurrencyPrice() const = 0;
    virtual int Reward() const = 0;
    virtual void Init() = 0;
    virtual void DeInit() = 0;
    virtual void SetReward(int rewardAmount) = 0;
};

} // namespace Ostrel::Ads::AdRewards
