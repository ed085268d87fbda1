/*
 * Places collectable rewards around the player and tracks them until they go back to the pool.
 * Update waits for a started game, the interval and a ready video, then a spot is searched and the
 * pool is asked for a reward to put there. The time of the last spawn paces this, and
 * ReturnAdRewardToPool takes a reward off the list before handing it back.
 */
#include "Ads/AdRewardManager.h"

#include "Ads/AdsManager.h"
#include "Ads/ISpawnableAdReward.h"
#include "GameShell/GameManager.h"
#include "Level/LevelManager.h"
#include "ObjectPooling/AdRewardPool.h"
#include "ObjectPooling/PoolingManager.h"
#include "Player/Player.h"
#include "Utils/Logger.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

#include <algorithm>

namespace Ostrel::Ads::AdRewards {
namespace {

Pooling::AdRewardPool* Pool() {
    Pooling::PoolingManager* pooling = Pooling::PoolingManager::Instance();
    return pooling ? pooling->GetPool<Pooling::AdRewardPool>() : nullptr;
}

// The line of sight is checked a little above the floor, so that the floor itself does not block it.
constexpr Engine::Vector3 kSightHeight{0, 0.5f, 0};

} // namespace

void AdRewardManager::Awake() {
    instance.Claim(this);
}

void AdRewardManager::OnDestroy() {
    instance.Release(this);
}

void AdRewardManager::Update() {
    AdsManager* ads = AdsManager::Instance();
    GameManager* game = GameManager::Instance();
    if (!ads || !game || game->GameState() != GameManager::GameStates::Started) return;
    // With the default interval of 45 and a last spawn at 0, the first reward comes at game time
    // 45 at the earliest. Waiting for a video does not restart the interval, so a reward can
    // appear as soon as one is ready.
    if (Engine::Time::GameTime() - lastSpawnedTime < rewardedAdSpawnInterval || !ads->IsRewardedVideoReady())
        return;
    SpawnRandomCollectableRewardedAd();
}

void AdRewardManager::SpawnRandomCollectableRewardedAd() {
    Player* player = Player::Instance();
    if (!player) return;
    std::optional<Engine::Vector3> spot =
        FindRandomPointInsideRadiusOutsideColliders(player->transform()->position(), kSpawnRadius);
    // Without a clear spot the spawn time stays as it was, so the next Update searches again.
    if (spot) SpawnRandomSpawnableAdReward(*spot);
}

std::optional<Engine::Vector3>
AdRewardManager::FindRandomPointInsideRadiusOutsideColliders(Engine::Vector3 center, float radius) {
    for (int i = 0; i < kSpawnTries; ++i) {
        Engine::Vector2 circle = Engine::Random::InsideUnitCircle();
        Engine::Vector2 direction =
            circle.Magnitude() > 0.00001f ? circle.Normalized() : Engine::Vector2{0, 0};
        // The random circle point gives only a direction; the distance is drawn here, between 1.2
        // and 4 for a radius of 4.
        const float distance = Engine::Random::Range(0.3f * radius, radius);
        const Engine::Vector3 spot = center + Engine::Vector3{direction.x, 0, direction.y} * distance;
        if (!Engine::Physics::Linecast(center + kSightHeight, spot + kSightHeight,
                                       Engine::QueryTriggerInteraction::Ignore))
            return spot;
    }
    return std::nullopt;
}

AdReward* AdRewardManager::SpawnRandomSpawnableAdReward(Engine::Vector3 position) {
    // Set before the pool is asked, so an empty pool also waits a full interval instead of logging
    // the warning every frame.
    lastSpawnedTime = Engine::Time::GameTime();
    Pooling::AdRewardPool* pool = Pool();
    Player* player = Player::Instance();
    AdReward* reward = nullptr;
    if (pool) {
        // A player with an active vehicle is not offered another one.
        if (player && player->IsVehicleActive) {
            static constexpr GenericAdRewardType kNoVehicle[] = {GenericAdRewardType::Vehicle};
            reward = pool->GetRandomSpawnableAdRewardExcluding(kNoVehicle, {}, {}, position, {}, nullptr);
        } else {
            reward = pool->GetRandomSpawnableAdReward({}, {}, position, {}, nullptr);
        }
    }
    if (!reward) {
        Logging::Logger::Log("Couldn't spawn rewarded ad. Can't get ad reward from pool.",
                             Logging::LogLevel::Warning);
        return nullptr;
    }
    if (auto* spawnable = dynamic_cast<ISpawnableAdReward*>(reward)) {
        spawnable->SetLifetime(rewardedAdLifetime);
        spawnable->SetSpawnedTime(Engine::Time::GameTime());
    }
    Engine::Ref<IAdReward> ref(static_cast<IAdReward*>(reward));
    // The pool can hand out an object that is still listed, and the list holds each reward once.
    if (std::find(spawnedAdRewards.begin(), spawnedAdRewards.end(), ref) == spawnedAdRewards.end())
        spawnedAdRewards.push_back(ref);
    // Money is worth an amount worked out for the level at the time of spawning. Without a level
    // manager the reward keeps the amount it has.
    if (reward->GenericRewardType() == GenericAdRewardType::Money)
        if (LevelSystem::LevelManager* levels = LevelSystem::LevelManager::Instance())
            reward->SetReward(levels->CalculateMoneyRewardForLevel());
    return reward;
}

void AdRewardManager::ReturnAdRewardToPool(AdReward* reward) {
    // Converted to the interface first, because the list's references point to IAdReward and the
    // comparison needs the same pointer type.
    const IAdReward* listed = reward;
    // References whose reward no longer exists are dropped in the same pass.
    std::erase_if(spawnedAdRewards,
                  [listed](const Engine::Ref<IAdReward>& r) { return !r || r.Get() == listed; });
    if (Pooling::AdRewardPool* pool = Pool()) pool->ReturnAdReward(reward);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<AdRewardManager>("AdRewardManager")
                                .Field("rewardedAdLifetime", &AdRewardManager::rewardedAdLifetime)
                                .Field("rewardedAdSpawnInterval", &AdRewardManager::rewardedAdSpawnInterval);
}

} // namespace Ostrel::Ads::AdRewards
