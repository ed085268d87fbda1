#pragma once
// AdRewardPopupButtonSprites: the faces of the reward popups' buttons (sprite addresses): watch a video, take
// it free, get it for hard currency. Editor data for the popups' artwork.
#include "engine/content/ScriptableObject.h"

#include <string>

namespace Ostrel::Ads::AdRewards {

class AdRewardPopupButtonSprites : public Engine::ScriptableObject {
public:
    std::string RewardedVideo_Watch;
    std::string RewardedVideo_Free;
    std::string HardCurency_Get;
};

} // namespace Ostrel::Ads::AdRewards
