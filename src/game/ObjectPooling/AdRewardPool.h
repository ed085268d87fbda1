#pragma once
// AdRewardPool: a fixed set of world ad rewards, `initialPoolSize` copies of each template, handed out by
// reward type or at random by generic type. It never grows: when nothing fits, it warns and hands out
// nothing.
#include "Ads/AdReward.h"
#include "Ads/AdRewardTemplates.h"
#include "ObjectPooling/PoolAssetBase.h"

#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <functional>
#include <map>
#include <span>
#include <unordered_set>
#include <vector>

namespace Ostrel::Pooling {

class AdRewardPool : public PoolAssetBase {
public:
    using AdReward = Ads::AdRewards::AdReward;
    using Listener = std::function<void()>;

    Engine::Ref<Ads::AdRewards::AdRewardTemplates> rewardTemplates;
    int initialPoolSize = 1; // copies per template
    // Generic types that a random pick never returns.
    std::vector<GenericAdRewardType> excludedSpawnableRewardTypes{GenericAdRewardType::NotSpawnable,
                                                                  GenericAdRewardType::Mining};

    // Starts the reward set afresh: `initialPoolSize` hidden copies of every template, under `parent`.
    void Initialize(Engine::Transform* parent) override;

    // The first idle reward of the type, activated; nothing (and a warning) when none is idle.
    AdReward* GetAdReward(AdRewardType rewardType, Listener onGranted, Listener onFailed,
                          Engine::Vector3 position, Engine::Quaternion rotation, Engine::Transform* parent);
    // A uniformly chosen idle, hidden reward whose generic type is neither in `excludedRewardTypes` nor in
    // `excludedSpawnableRewardTypes`.
    AdReward* GetRandomSpawnableAdRewardExcluding(std::span<const GenericAdRewardType> excludedRewardTypes,
                                                  Listener onGranted, Listener onFailed,
                                                  Engine::Vector3 position, Engine::Quaternion rotation,
                                                  Engine::Transform* parent);
    AdReward* GetRandomSpawnableAdReward(Listener onGranted, Listener onFailed, Engine::Vector3 position,
                                         Engine::Quaternion rotation, Engine::Transform* parent);
    // De-initialises the reward, drops every listener of its outcome events, unparents and hides it. A
    // missing reward or one that is not handed out only warns.
    void ReturnAdReward(AdReward* reward);
    // Destroys every handed-out and idle reward.
    void TruncateAllPools();

    // Idle rewards in the order they came back.
    const std::vector<Engine::Ref<AdReward>>& IdleRewards() const { return mainPool; }
    bool IsHandedOut(const AdReward* reward) const;

private:
    AdReward* CreateAdRewardInstance(Engine::Prefab& rewardTemplate, Engine::Transform* parent);
    AdReward* ActivateAdReward(size_t idleIndex, Listener onGranted, Listener onFailed,
                               Engine::Vector3 position, Engine::Quaternion rotation,
                               Engine::Transform* parent);

    std::vector<Engine::Ref<AdReward>> mainPool;
    std::unordered_set<Engine::Ref<AdReward>, Engine::RefIdentityHash, Engine::RefIdentityEqual>
        activeObjects;
    std::map<GenericAdRewardType, std::vector<Engine::Ref<AdReward>>> genericTypeLookup;
    std::vector<size_t> candidates_; // scratch list of the random pick
};

} // namespace Ostrel::Pooling
