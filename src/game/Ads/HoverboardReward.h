#pragma once
// HoverboardReward: the player rides a temporary vehicle for vehicleLifeTime seconds.
#include "Ads/SpawnableAdReward.h"

namespace Ostrel::Ads::AdRewards {

class HoverboardReward : public SpawnableAdReward {
public:
    static constexpr const char* kGrantedKey = "vehicle_reward_granted";

    // Editor-set.
    float vehicleLifeTime = 30;

    GenericAdRewardType GenericRewardType() const override { return GenericAdRewardType::Vehicle; }
    AdRewardType RewardType() const override { return AdRewardType::Hoverboard; }
    bool HasRewardEverBeenGranted() const override { return FlagSet(kGrantedKey); }
    void HandleRewardedAdSuccessful() override;
};

} // namespace Ostrel::Ads::AdRewards
