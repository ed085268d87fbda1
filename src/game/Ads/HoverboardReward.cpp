/*
 * Starts the temporary vehicle ride after the shared spawnable handling of a watched video, then
 * saves the flag that HasRewardEverBeenGranted reads back.
 */
#include "Ads/HoverboardReward.h"

#include "Player/Player.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel::Ads::AdRewards {

void HoverboardReward::HandleRewardedAdSuccessful() {
    // Copied first, so the ride length does not depend on what the base handling does to this
    // object.
    const float seconds = vehicleLifeTime;
    SpawnableAdReward::HandleRewardedAdSuccessful();
    if (Player* player = Player::Instance()) player->SetTemporaryVehicleState(true, seconds);
    SetFlag(kGrantedKey);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<HoverboardReward>("HoverboardReward")
                                .Inherits<SpawnableAdReward>()
                                .Field("vehicleLifeTime", &HoverboardReward::vehicleLifeTime);
}

} // namespace Ostrel::Ads::AdRewards
