/*
 * Gives the suitcase its reward kinds and ties it to a saved flag, which the reward handler sets
 * and HasRewardEverBeenGranted reads.
 */
#pragma once
// MoneySuitcaseReward: money worth Reward, spilled where the suitcase stood.
#include "Ads/SpawnableAdReward.h"

namespace Ostrel::Ads::AdRewards {

class MoneySuitcaseReward : public SpawnableAdReward {
public:
    // Key of the saved flag; changing it makes earlier grants on an installation look as if they
    // never happened.
    static constexpr const char* kGrantedKey = "money_reward_granted";

    GenericAdRewardType GenericRewardType() const override { return GenericAdRewardType::Money; }
    AdRewardType RewardType() const override { return AdRewardType::MoneySuitcase; }
    bool HasRewardEverBeenGranted() const override { return FlagSet(kGrantedKey); }
    void HandleRewardedAdSuccessful() override;
};

} // namespace Ostrel::Ads::AdRewards
