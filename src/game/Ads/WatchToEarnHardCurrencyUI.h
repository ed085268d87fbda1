#pragma once
// WatchToEarnHardCurrencyUI: a HUD button that becomes claimable every activationIntervalSeconds of game time
// and pays hardCurrencyAmount hard currency for a rewarded video, through a pooled reward of a watch-to-earn
// type. A failed video leaves it claimable. Hidden when the game has no ad service.
#include "Ads/AdRewardType.h"
#include "Ads/IAdReward.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
}

namespace Ostrel::Ads::AdRewards {

class WatchToEarnHardCurrencyUI : public Engine::Component {
public:
    // Editor-set.
    int hardCurrencyAmount = 5;
    float activationIntervalSeconds = 120;

    Engine::Ref<Engine::Button> button;
    Engine::Ref<IAdReward> rewardChoice; // the reward taken from the pool, or none
    float elapsedTime = 0;
    bool canClaim = false;
    bool IsFree = false;

    Engine::Event<> OnInteractionCompleted;

    bool IsActive() const { return canClaim; }
    AdRewardType rewardType() const { return AdRewardType::WatchToEarnHCWatchPopUp; }

    void Awake() override;
    void Start() override;
    void Update() override;

    void HandleOnClickListener();
    void HandleRewardedAdSuccessful();
    void HandleRewardedAdFailed();

private:
    void SpawnRewardChoice();
    // Gives the reward back to the pool (which drops its listeners) and forgets it.
    void HandleRewardedAdCompleted();
};

} // namespace Ostrel::Ads::AdRewards
