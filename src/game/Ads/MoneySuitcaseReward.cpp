/*
 * Drops the suitcase's money into the world after the shared spawnable handling and saves the
 * granted flag.
 */
#include "Ads/MoneySuitcaseReward.h"

#include "Money/MoneyManager.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"

namespace Ostrel::Ads::AdRewards {

void MoneySuitcaseReward::HandleRewardedAdSuccessful() {
    const Engine::Vector3 position = transform()->position(); // before the pool moves it away
    // Like the position, the amount is copied before the base handling, so the payout does not
    // depend on the object's later state.
    const int amount = reward;
    SpawnableAdReward::HandleRewardedAdSuccessful();
    SetFlag(kGrantedKey);
    if (MoneyManager* money = MoneyManager::Instance()) money->SpawnMoneyOnWorld(position, {}, amount);
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<MoneySuitcaseReward>("MoneySuitcaseReward").Inherits<SpawnableAdReward>();
}

} // namespace Ostrel::Ads::AdRewards
