/*
 * Ties the upgrade point to a room: the room is both the source of the level and the target of the
 * upgrade, and the state of its zone decides whether the point may show.
 */
#include "PaymentHandler/UpgradeRoomPaymentHandler.h"

#include "Zone/Zone.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel {

void UpgradeRoomPaymentHandler::TakeUpgradable() {
    attachedUpgradable = attachedRoom.Get();
}

bool UpgradeRoomPaymentHandler::CanBeShown() const {
    const RoomSystem::Room* room = attachedRoom.Get();
    const Zone* zone = room ? room->dependentZone.Get() : nullptr;
    // A room without a zone is not held back.
    return !zone || zone->State() == ZoneState::Unlocked;
}

void UpgradeRoomPaymentHandler::UpgradeAttached() {
    if (RoomSystem::Room* room = attachedRoom.Get()) room->UpgradeRoom();
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<UpgradeRoomPaymentHandler>("UpgradeRoomPaymentHandler")
        .Inherits<UpgradePaymentHandlerBase>()
        .Field("attachedRoom", &UpgradeRoomPaymentHandler::attachedRoom);
}

} // namespace Ostrel
