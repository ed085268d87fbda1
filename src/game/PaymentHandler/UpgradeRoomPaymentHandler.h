#pragma once
// UpgradeRoomPaymentHandler: the upgrade point of a room.
#include "PaymentHandler/UpgradePaymentHandlerBase.h"
#include "Room/Room.h"

#include "engine/core/Ref.h"

namespace Ostrel {

class UpgradeRoomPaymentHandler : public UpgradePaymentHandlerBase {
public:
    Engine::Ref<RoomSystem::Room> attachedRoom;

protected:
    void TakeUpgradable() override;
    void UpgradeAttached() override;
};

} // namespace Ostrel
