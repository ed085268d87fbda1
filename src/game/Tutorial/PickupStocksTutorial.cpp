/*
 * Sends the player to the storage to load up for a vending machine, and lines up the restocking
 * phase behind itself. SetTargetUser must come before the start, which passes the target on. Once
 * listening_ is set, the trigger can hide the joystick and each picked up box is checked against
 * the carry count. RestoreWorld undoes both the subscription and the joystick change.
 */
#include "Tutorial/PickupStocksTutorial.h"

#include "Player/Player.h"
#include "Tutorial/GamePlaceRegistry.h"
#include "Tutorial/RestockVendingMachineTutorial.h"
#include "Tutorial/TutorialRegistration.h"
#include "Utils/Logger.h"
#include "WorkPlaces/CollectableObject.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace Ostrel::Tutorial {

void PickupStocksTutorial::Start() {
    StartCoroutine(RegisterPhase<PickupStocksTutorial>(this, false));
}

void PickupStocksTutorial::SetTargetUser(IUseStock* newTargetUser) {
    targetUser = newTargetUser;
    // The point is the storage, not the machine; the machine is kept to be handed on and watched.
    if (newTargetUser) PointAt(stockSpawnerPoint.Get());
}

void PickupStocksTutorial::StartTutorial() {
    TutorialBase::StartTutorial();
    IUseStock* user = targetUser.Get();
    if (!user) {
        Logging::Logger::Log("Target stock user is not set, PickupStocksTutorial couldn't be started.",
                             Logging::LogLevel::Warning, this);
        return;
    }
    VisitPoint();
    // This phase is already the manager's active one, so the start below only queues the
    // restocking phase. Its target goes in first because its StartTutorial reads it.
    if (RestockVendingMachineTutorial* restock = StartablePhase<RestockVendingMachineTutorial>()) {
        restock->SetTargetUser(user);
        TutorialManager::Instance()->StartTutorial<RestockVendingMachineTutorial>();
    }
    if (Player* player = Player::Instance()) {
        pickUpSubscription_ = player->OnPlayerPickUpCollectable.Subscribe(
            this, [this](CollectableObject* c) { OnPlayerPickUpCollectable(c); });
        listening_ = true;
    }
}

// Only while the phase runs: a queued phase with its target set leaves the player free.
void PickupStocksTutorial::OnTriggerStay(Engine::Collider& other) {
    if (!listening_ || other.gameObject()->tag != "Player") return;
    Player* player = Player::Instance();
    if (!player || static_cast<int>(player->CollectedObjects().size()) >= kItemsToCarry) return;
    // The trigger reports again and again while the player stays inside; the flag lets the
    // joystick be switched off just once.
    if (!joystickHidden_) player->ToggleJoystick(false);
    joystickHidden_ = true;
}

void PickupStocksTutorial::OnPlayerPickUpCollectable(CollectableObject* collectable) {
    if (!collectable || collectable->ObjectType != CollectableObjectType::VendingMachineBox) return;
    Player* player = Player::Instance();
    // The count covers everything carried, not just boxes: with two other items in hand, one box
    // can make three.
    if (!player || static_cast<int>(player->CollectedObjects().size()) < kItemsToCarry) return;
    Finish();
}

void PickupStocksTutorial::RestoreWorld() {
    Player* player = Player::Instance();
    if (player && listening_) player->OnPlayerPickUpCollectable.Unsubscribe(pickUpSubscription_);
    listening_ = false;
    // Switched back on only if this phase switched it off.
    if (player && joystickHidden_) player->ToggleJoystick(true);
    joystickHidden_ = false;
}

bool PickupStocksTutorial::TargetLost() const {
    return listening_ && PlaceGone(targetUser.Get());
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<PickupStocksTutorial>("PickupStocksTutorial")
                                .Inherits<TutorialBase>()
                                .Field("stockSpawnerPoint", &PickupStocksTutorial::stockSpawnerPoint);
}

} // namespace Ostrel::Tutorial
