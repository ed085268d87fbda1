#pragma once
// WatchToEarnReward: the reward behind the watch-to-earn button. The button is the offer, so when it is
// handed out (Init) the reward asks for its rewarded video at once, once per hand-out; the video's outcome
// raises OnRewardGranted or OnRewardFailed for the button.
#include "Ads/AdReward.h"

namespace Ostrel::Ads::AdRewards {

class WatchToEarnReward : public AdReward {
public:
    WatchToEarnReward() { SetReceivesUpdates(false); }
    AdRewardType RewardType() const override { return AdRewardType::WatchToEarnHCWatchPopUp; }
    // Asks for the video unless it already did since it was handed out; waits when none is ready yet.
    void Init() override;
    void DeInit() override { videoRequested = false; }

    bool IsVideoRequested() const { return videoRequested; }

private:
    bool videoRequested = false;
};

} // namespace Ostrel::Ads::AdRewards
