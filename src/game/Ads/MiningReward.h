#pragma once
// MiningReward: a burst of mining money. Every active rig of the mining room mines an equal share of a boost
// amount over miningTime: the largest price still open at an enabled payment point, at least 200.
#include "Ads/SpawnableAdReward.h"

namespace Ostrel::Ads::AdRewards {

class MiningReward : public SpawnableAdReward {
public:
    static constexpr const char* kGrantedKey = "mining_reward_granted";
    static constexpr int kMinimumBoost = 200;

    // Editor-set.
    float miningTime = 30;

    AdRewardType RewardType() const override { return AdRewardType::BoostedMining; }
    bool HasRewardEverBeenGranted() const override { return FlagSet(kGrantedKey); }
    void HandleRewardedAdSuccessful() override;

    // The common effect of the mining kinds; false (and no flag) when no rig is active.
    static bool StartBoostedMining(float seconds);
    static int BoostAmount();
};

// The same effect, for an offer taken without a popup.
class AutoAcceptedRewardedAd : public MiningReward {
public:
    AdRewardType RewardType() const override { return AdRewardType::AutoAcceptedRewardedAd; }
};

} // namespace Ostrel::Ads::AdRewards
