/*
 * Pays the level-up video's prize in soft currency after the base handling, so OnRewardGranted
 * listeners run before the money is added.
 */
#include "Ads/LevelUpAdReward.h"

#include "Currency/CurrencyManager.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel::Ads::AdRewards {

void LevelUpAdReward::HandleRewardedAdSuccessful() {
    AdReward::HandleRewardedAdSuccessful();
    // The level-up panel has already doubled rewardAmount, so it is paid as it stands.
    if (CurrencySystem::CurrencyManager* currency = CurrencySystem::CurrencyManager::Instance())
        currency->AddSoftCurrency(rewardAmount);
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<LevelUpAdReward>("LevelUpAdReward").Inherits<AdReward>();
}

} // namespace Ostrel::Ads::AdRewards
