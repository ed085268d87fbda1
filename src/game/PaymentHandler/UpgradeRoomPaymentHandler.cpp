#include "PaymentHandler/UpgradeRoomPaymentHandler.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel {

void UpgradeRoomPaymentHandler::TakeUpgradable() {
    attachedUpgradable = attachedRoom.Get();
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
