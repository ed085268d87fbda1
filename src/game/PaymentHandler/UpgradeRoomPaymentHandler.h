#pragma once
// UpgradeRoomPaymentHandler: the upgrade point of a room.
#include "PaymentHandler/UpgradePaymentHandlerBase.h"
#include "Room/Room.h"

#include "engine/core/Ref.h"

namespace Ostrel {

class UpgradeRoomPaymentHandler : public UpgradePaymentHandlerBase {
public:
    Engine::Ref<RoomSystem::Room> attachedRoom;

    // Only once the room's zone is unlocked: a locked room cannot be upgraded.
    bool CanBeShown() const override;

protected:
    void TakeUpgradable() override;
    void UpgradeAttached() override;
};

} // namespace Ostrel
