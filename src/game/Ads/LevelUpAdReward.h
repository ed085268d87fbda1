#pragma once
// LevelUpAdReward: the doubled level-up prize, paid when its video has been watched.
#include "Ads/AdReward.h"

namespace Ostrel::Ads::AdRewards {

class LevelUpAdReward : public AdReward {
public:
    int rewardAmount = 0; // set by the level-up panel before each request

    LevelUpAdReward() { SetReceivesUpdates(false); }
    void SetLevelUpRewardAmount(int amount) { rewardAmount = amount; }
    // OnRewardGranted, then rewardAmount soft currency.
    void HandleRewardedAdSuccessful() override;
};

} // namespace Ostrel::Ads::AdRewards
