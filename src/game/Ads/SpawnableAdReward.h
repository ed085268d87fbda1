#pragma once
// SpawnableAdReward: a reward placed in the café for a while. A player who stops inside its trigger volume
// gets its popup (once per visit); the video or the hard-currency price grants it (its kind's effect, then
// back to the pool). A declined or failed offer leaves the reward where it is, to be taken on a later visit
// until its lifetime is over.
#include "Ads/AdReward.h"
#include "Ads/ISpawnableAdReward.h"
#include "Ads/RewardPopupUI.h"

#include "engine/core/Ref.h"

namespace Ostrel::Ads::AdRewards {

class SpawnableAdReward : public AdReward, public ISpawnableAdReward {
public:
    // Editor-set.
    float lifetime = 60;
    Engine::Ref<RewardPopupUI> rewardPopupUI;

    float spawnedTime = 0;
    bool isPopupActive = false;
    bool isInteractable = true;

    float Lifetime() const override { return lifetime; }
    void SetLifetime(float seconds) override { lifetime = seconds; }
    float SpawnedTime() const override { return spawnedTime; }
    void SetSpawnedTime(float time) override { spawnedTime = time; }
    bool HasRewardEverBeenGranted() const override { return false; }

    void OnEnable() override;
    void Update() override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    void Init() override;
    void OnGetWithVideoButtonClick() override;
    void OnGetWithHCButtonClick() override;
    void OnDeclineButtonClick() override;
    // Raises OnRewardGranted and goes back to the pool; kinds add their effect after this.
    void HandleRewardedAdSuccessful() override;

protected:
    void ActivatePopup();
    void DeActivatePopup();
    void ReturnToPool();
    static bool FlagSet(const char* key);
    static void SetFlag(const char* key);
};

} // namespace Ostrel::Ads::AdRewards
