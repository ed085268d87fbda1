/*
 * Builds a fixed stock of ad rewards from templates and lends them out by type or at random. A
 * reward moves between two collections: idle in mainPool, where its place is an index, and lent
 * out in activeObjects. Both ways of getting one end in ActivateAdReward, and ReturnAdReward is
 * the way back. Initialize must run first, since an empty pool is never refilled on demand and a
 * request then yields null.
 */
#include "ObjectPooling/AdRewardPool.h"

#include "Utils/Extensions.h"
#include "Utils/Logger.h"

#include "engine/content/Instantiate.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <exception>
#include <string>

namespace Ostrel::Pooling {
namespace {

using Logging::Logger;
using Logging::LogLevel;

std::string NameOf(AdRewardType type) {
    for (auto& [value, text] : Engine::EnumNames<AdRewardType>::names)
        if (value == type) return std::string(text);
    // A value without a listed name is still logged, as its number.
    return std::to_string(static_cast<int>(type));
}

bool Contains(std::span<const GenericAdRewardType> list, GenericAdRewardType type) {
    return std::find(list.begin(), list.end(), type) != list.end();
}

} // namespace

void AdRewardPool::Initialize(Engine::Transform* parent) {
    mainPool.clear();
    activeObjects.clear();
    genericTypeLookup.clear();
    Ads::AdRewards::AdRewardTemplates* templates = rewardTemplates.Get();
    if (!templates) {
        Logger::Log("Reward templates are not assigned to " + name + ". The pool stays empty.",
                    LogLevel::Error);
        return;
    }
    for (auto& entry : templates->Templates) {
        Engine::Prefab* rewardTemplate = entry.Get();
        if (!rewardTemplate) {
            Logger::Log("A reward template of " + name + " is missing.", LogLevel::Error);
            continue;
        }
        // With 4 valid templates and an initialPoolSize of 3, the pool starts with 12 idle
        // rewards.
        for (int i = 0; i < initialPoolSize; ++i) {
            AdReward* reward = CreateAdRewardInstance(*rewardTemplate, parent);
            if (!reward) break; // the template was reported; the next one follows
            genericTypeLookup[reward->GenericRewardType()].emplace_back(reward);
            // ReturnAdReward accepts only rewards found in activeObjects, so a new one is listed
            // as lent out for a moment and then takes the normal way into the idle list. DeInit
            // therefore also runs on rewards that never had Init.
            activeObjects.emplace(reward);
            ReturnAdReward(reward);
        }
    }
}

AdRewardPool::AdReward* AdRewardPool::CreateAdRewardInstance(Engine::Prefab& rewardTemplate,
                                                             Engine::Transform* parent) {
    Engine::GameObject* copy = nullptr;
    try {
        copy = Engine::Instantiate(rewardTemplate, parent);
    } catch (const std::exception& e) {
        Logger::Log("Template " + rewardTemplate.name + " cannot be instantiated: " + e.what(),
                    LogLevel::Error);
        return nullptr;
    }
    auto* reward = copy->GetComponent<AdReward>();
    if (!reward) {
        Logger::Log("Template " + rewardTemplate.name + " does not contain an AdReward component.",
                    LogLevel::Error);
        // The copy already exists in the scene, so it is destroyed here rather than left behind
        // unpooled.
        Engine::Object::Destroy(copy);
        return nullptr;
    }
    copy->SetActive(false);
    return reward;
}

void AdRewardPool::ReturnAdReward(AdReward* reward) {
    // Null and destroyed rewards are treated like ones not lent out. A second return of the same
    // reward also ends here, which keeps it from entering mainPool twice and being lent to two
    // callers.
    auto active = reward && !reward->IsDestroyed() ? activeObjects.find(Engine::Ref<AdReward>(reward))
                                                   : activeObjects.end();
    if (active == activeObjects.end()) {
        Logger::Log("Attempted to return an invalid or inactive AdReward.", LogLevel::Warning);
        return;
    }
    // DeInit must not return this same reward to the pool, because the iterator found above is
    // still used for the erase below.
    reward->DeInit();
    // Listeners belong to one loan. Left in place, they would be called again for the next
    // borrower's reward.
    reward->OnRewardGranted().Clear();
    reward->OnRewardFailed().Clear();
    // An idle reward has no parent, so it does not go down with the object it was last shown
    // under.
    reward->transform()->SetParent(nullptr);
    reward->gameObject()->SetActive(false);
    activeObjects.erase(active);
    mainPool.emplace_back(reward);
}

AdRewardPool::AdReward* AdRewardPool::GetAdReward(AdRewardType rewardType, Listener onGranted,
                                                  Listener onFailed, Engine::Vector3 position,
                                                  Engine::Quaternion rotation, Engine::Transform* parent) {
    // Dead references go first, so the loop below can dereference each entry without a check.
    std::erase_if(mainPool, [](const Engine::Ref<AdReward>& r) { return !r; }); // gone with their scene
    if (mainPool.empty()) {
        Logger::Log("No rewards available in the pool for type " + NameOf(rewardType) + ".",
                    LogLevel::Warning);
        return nullptr;
    }
    for (size_t i = 0; i < mainPool.size(); ++i)
        if (mainPool[i]->RewardType() == rewardType)
            return ActivateAdReward(i, std::move(onGranted), std::move(onFailed), position, rotation, parent);
    Logger::Log("No available rewards for type " + NameOf(rewardType) + ".", LogLevel::Warning);
    return nullptr;
}

AdRewardPool::AdReward* AdRewardPool::GetRandomSpawnableAdRewardExcluding(
    std::span<const GenericAdRewardType> excludedRewardTypes, Listener onGranted, Listener onFailed,
    Engine::Vector3 position, Engine::Quaternion rotation, Engine::Transform* parent) {
    std::erase_if(mainPool, [](const Engine::Ref<AdReward>& r) { return !r; });
    if (mainPool.empty()) {
        Logger::Log("No rewards available in the pool.", LogLevel::Warning);
        return nullptr;
    }
    // Candidates are places in mainPool, not pointers, because ActivateAdReward takes an index.
    // They hold only while mainPool is unchanged, so the list is rebuilt on each call.
    candidates_.clear();
    for (size_t i = 0; i < mainPool.size(); ++i) {
        const AdReward& reward = *mainPool[i];
        GenericAdRewardType type = reward.GenericRewardType();
        // A type is ruled out by either the caller's list or the pool's own. With five idle
        // rewards where places 0 and 3 are excluded, the pick is made among 1, 2 and 4.
        if (reward.gameObject()->activeSelf() || Contains(excludedRewardTypes, type) ||
            Contains(excludedSpawnableRewardTypes, type))
            continue;
        candidates_.push_back(i);
    }
    if (candidates_.empty()) {
        Logger::Log("No rewards available excluding the specified types.", LogLevel::Warning);
        return nullptr;
    }
    const size_t pick = Extensions::GetRandom(candidates_);
    return ActivateAdReward(pick, std::move(onGranted), std::move(onFailed), position, rotation, parent);
}

AdRewardPool::AdReward* AdRewardPool::GetRandomSpawnableAdReward(Listener onGranted, Listener onFailed,
                                                                 Engine::Vector3 position,
                                                                 Engine::Quaternion rotation,
                                                                 Engine::Transform* parent) {
    // The empty list excludes nothing extra, but excludedSpawnableRewardTypes still applies.
    return GetRandomSpawnableAdRewardExcluding({}, std::move(onGranted), std::move(onFailed), position,
                                               rotation, parent);
}

AdRewardPool::AdReward* AdRewardPool::ActivateAdReward(size_t idleIndex, Listener onGranted,
                                                       Listener onFailed, Engine::Vector3 position,
                                                       Engine::Quaternion rotation,
                                                       Engine::Transform* parent) {
    // The pointer is read before the erase, which shifts later entries down and would make this
    // index name another reward.
    AdReward* reward = mainPool[idleIndex].Get();
    mainPool.erase(mainPool.begin() + static_cast<std::ptrdiff_t>(idleIndex));
    activeObjects.emplace(reward);
    reward->transform()->SetParent(parent);
    // The reward is placed under its new parent before it is activated, so it does not appear
    // where it was last used.
    reward->transform()->SetPositionAndRotation(position, rotation);
    reward->gameObject()->SetActive(true);
    reward->Init();
    if (onGranted) reward->OnRewardGranted().Subscribe(std::move(onGranted));
    if (onFailed) reward->OnRewardFailed().Subscribe(std::move(onFailed));
    return reward;
}

bool AdRewardPool::IsHandedOut(const AdReward* reward) const {
    // The cast only serves to build a lookup key; the reward is not modified.
    return reward && activeObjects.count(Engine::Ref<AdReward>(const_cast<AdReward*>(reward))) > 0;
}

void AdRewardPool::TruncateAllPools() {
    // Lent-out rewards are destroyed as well, so borrowers must not use their pointers afterwards.
    // References already dead are skipped.
    for (auto& reward : activeObjects)
        if (reward) Engine::Object::Destroy(reward->gameObject());
    for (auto& reward : mainPool)
        if (reward) Engine::Object::Destroy(reward->gameObject());
    mainPool.clear();
    activeObjects.clear();
    genericTypeLookup.clear();
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Record<AdRewardPool>("AdRewardPool")
        .Field("rewardTemplates", &AdRewardPool::rewardTemplates)
        .Field("initialPoolSize", &AdRewardPool::initialPoolSize)
        .Field("excludedSpawnableRewardTypes", &AdRewardPool::excludedSpawnableRewardTypes);
}

} // namespace Ostrel::Pooling
