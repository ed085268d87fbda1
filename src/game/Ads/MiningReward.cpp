/*
 * Turns a watched video into a timed mining burst. BoostAmount picks the total from the open
 * payment points, StartBoostedMining splits it over the active rigs, and the reward handler saves
 * the granted flag if a rig started.
 */
#include "Ads/MiningReward.h"

#include "Ads/MiningRoomManager.h"
#include "Machines/MiningRig.h"
#include "PaymentHandler/PaymentHandlerBase.h"
#include "PaymentHandler/PaymentHandlerManager.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace Ostrel::Ads::AdRewards {

// Keeps a running maximum that starts at the minimum: enabled points with 150, 900 and 400 left
// give 900, while 50 and 120 give 200.
int MiningReward::BoostAmount() {
    int amount = kMinimumBoost;
    if (PaymentHandlerManager* registry = PaymentHandlerManager::Instance())
        for (const auto& point : registry->registeredPaymentHandlers)
            if (point && point->IsEnabled() && point->GetRemainingPrice() >= amount)
                amount = point->GetRemainingPrice();
    return amount;
}

bool MiningReward::StartBoostedMining(float seconds) {
    MiningRoomManager* room = MiningRoomManager::Instance();
    if (!room) return false;
    int active = 0;
    for (const auto& rig : room->Miners())
        if (rig && rig->gameObject()->activeInHierarchy()) ++active;
    // Besides reporting that nothing started, this keeps the division below from dividing by zero.
    if (active == 0) return false;
    // Integer division drops the remainder: 200 over 3 rigs is 66 for each. The loop below repeats
    // the counting condition, so as many rigs start as were counted.
    const int share = BoostAmount() / active;
    for (const auto& rig : room->Miners())
        if (rig && rig->gameObject()->activeInHierarchy()) rig->StartRewardedMining(seconds, share);
    return true;
}

void MiningReward::HandleRewardedAdSuccessful() {
    const float seconds = miningTime;
    SpawnableAdReward::HandleRewardedAdSuccessful();
    // AutoAcceptedRewardedAd inherits this handler and the key, so a grant of either kind marks
    // both as granted.
    if (StartBoostedMining(seconds)) SetFlag(kGrantedKey);
}

namespace {
const auto g_mining = Engine::TypeRegistry::Component<MiningReward>("MiningReward")
                          .Inherits<SpawnableAdReward>()
                          .Field("miningTime", &MiningReward::miningTime);
const auto g_auto = Engine::TypeRegistry::Component<AutoAcceptedRewardedAd>("AutoAcceptedRewardedAd")
                        .Inherits<MiningReward>();
} // namespace

} // namespace Ostrel::Ads::AdRewards
