/*
 * Offers boosted mining at a fixed spot on a repeating timer that runs while the component is
 * enabled. Each tick calls SpawnAdReward, which gives up quietly unless the spot is free, a video
 * is ready and the pool hands out a reward.
 */
#include "Ads/MiningRoomManager.h"

#include "Ads/AdsManager.h"
#include "Ads/SpawnableAdReward.h"
#include "Machines/MiningRig.h"
#include "ObjectPooling/AdRewardPool.h"
#include "ObjectPooling/PoolingManager.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"

namespace Ostrel::Ads::AdRewards {

MiningRoomManager::MiningRoomManager() {
    SetReceivesUpdates(false);
    // InvokeRepeating and CancelInvoke refer to this action by the same string.
    RegisterInvokable("SpawnAdReward", [this] { SpawnAdReward(); });
}

void MiningRoomManager::Awake() {
    instance.Claim(this);
}

void MiningRoomManager::OnEnable() {
    // Ticks fall at 10, 100 and 190 seconds after enabling; enabling again starts over with the
    // 10-second wait.
    InvokeRepeating("SpawnAdReward", kFirstSpawnSeconds, kSpawnIntervalSeconds);
}

void MiningRoomManager::OnDisable() {
    CancelInvoke("SpawnAdReward");
}

void MiningRoomManager::OnDestroy() {
    instance.Release(this);
}

void MiningRoomManager::SpawnAdReward() {
    Engine::Transform* spot = adRewardSpawnpoint.Get();
    AdsManager* ads = AdsManager::Instance();
    // A child of the spawn point counts as a standing offer, which is why the reward is parented
    // to the spot below. A skipped tick is not made up: a spot freed at 105 seconds is filled at
    // 190 at the earliest.
    if (!spot || !spot->children().empty() || !ads || !ads->IsRewardedVideoReady()) return;
    Pooling::PoolingManager* pooling = Pooling::PoolingManager::Instance();
    Pooling::AdRewardPool* pool = pooling ? pooling->GetPool<Pooling::AdRewardPool>() : nullptr;
    AdReward* reward =
        pool ? pool->GetAdReward(AdRewardType::BoostedMining, {}, {}, spot->position(), {}, spot) : nullptr;
    // The cast yields null for a null reward too, so an empty pool needs no check of its own.
    if (auto* spawnable = dynamic_cast<SpawnableAdReward*>(reward))
        spawnable->SetSpawnedTime(Engine::Time::GameTime());
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<MiningRoomManager>("MiningRoomManager")
                                .Field("miningRigList", &MiningRoomManager::miningRigList)
                                .Field("adRewardSpawnpoint", &MiningRoomManager::adRewardSpawnpoint);
}

} // namespace Ostrel::Ads::AdRewards
