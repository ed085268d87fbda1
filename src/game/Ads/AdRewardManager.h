#pragma once
// AdRewardManager: while the game runs and a rewarded video is ready, places a random spawnable reward near
// the player every rewardedAdSpawnInterval seconds, on a spot the player can see in a straight line.
#include "Ads/AdReward.h"
#include "Ads/IAdReward.h"
#include "Utils/SceneInstance.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <optional>
#include <vector>

namespace Ostrel::Ads::AdRewards {

class AdRewardManager : public Engine::Component {
public:
    static constexpr float kSpawnRadius = 4;
    static constexpr int kSpawnTries = 30;

    // Editor-set.
    float rewardedAdLifetime = 45;
    float rewardedAdSpawnInterval = 45;

    // The rewards it placed that are still out, each once.
    std::vector<Engine::Ref<IAdReward>> spawnedAdRewards;
    float lastSpawnedTime = 0;

    static AdRewardManager* Instance() { return instance.Get(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void SpawnRandomCollectableRewardedAd();
    // The reward placed at `position`, or none (with a warning) when the pool has nothing to give.
    AdReward* SpawnRandomSpawnableAdReward(Engine::Vector3 position);
    void ReturnAdRewardToPool(AdReward* reward);

    // A spot between 0.3 r and r from `center` on the ground plane whose line from the center is clear; none
    // after kSpawnTries blocked tries.
    static std::optional<Engine::Vector3> FindRandomPointInsideRadiusOutsideColliders(Engine::Vector3 center,
                                                                                      float radius);

private:
    static inline SceneInstance<AdRewardManager, DuplicateRule::DestroyComponent> instance;
};

} // namespace Ostrel::Ads::AdRewards
