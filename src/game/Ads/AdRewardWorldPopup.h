#pragma once
// AdRewardWorldPopup: the offer over a payment point to finish its price for a video or hard currency. The
// payment point takes it from the pool, listens for OnRewardGranted, and hands it back when the player
// leaves.
#include "Ads/AdReward.h"

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <functional>

namespace Engine {
class Button;
class TextLabel;
class WorldSpaceFollower;
} // namespace Engine

namespace Ostrel::Ads::AdRewards {

class AdRewardWorldPopup : public AdReward {
public:
    static constexpr float kShownScale = 0.85f;
    static constexpr float kTweenSeconds = 0.2f;

    // Editor-set.
    Engine::Ref<Engine::Transform> popupParent;
    Engine::Ref<Engine::WorldSpaceFollower> worldObjectFollower;
    Engine::Ref<Engine::Button> getWithVideoButton;
    Engine::Ref<Engine::Button> getWithHCButton;
    Engine::Ref<Engine::TextLabel> hardCurrencyPriceText;

    bool IsPopupActive = false;

    AdRewardWorldPopup() { SetReceivesUpdates(false); }
    AdRewardType RewardType() const override { return AdRewardType::CompletePayment; }

    void Init() override;
    void DeInit() override;
    void ShowPopup();
    void HidePopup(std::function<void()> onComplete = {});
    void SetTargetWorldObject(Engine::Transform* target);
    void SetHardCurrencyPrice(int price);

    void OnGetWithVideoButtonClick() override;
    void OnGetWithHCButtonClick() override;

private:
    Engine::SubscriptionId videoSubscription = 0, hardCurrencySubscription = 0;
};

} // namespace Ostrel::Ads::AdRewards
