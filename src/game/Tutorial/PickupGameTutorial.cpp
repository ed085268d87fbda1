/*
 * Leads the player to the disc a customer ordered and keeps that customer's console set out of the
 * carriers' registry meanwhile. The target and the game index have to be set before the manager
 * starts the phase, because the start and the pickup check both read them. A matching disc
 * finishes this phase and hands the same set to the delivery phase.
 */
#include "Tutorial/PickupGameTutorial.h"

#include "Machines/CdSpawnerPoint.h"
#include "Player/Player.h"
#include "Tutorial/DeliverGameTutorial.h"
#include "Tutorial/GamePlaceRegistry.h"
#include "Tutorial/TutorialManager.h"
#include "Tutorial/TutorialRegistration.h"
#include "WorkPlaces/CollectableObject.h"
#include "WorkPlaces/IUseGame.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace Ostrel::Tutorial {

void PickupGameTutorial::Start() {
    StartCoroutine(RegisterPhase<PickupGameTutorial>(this, false));
}

void PickupGameTutorial::SetTargets(IUseGame* newTargetUser, int orderedGameIndex) {
    targetUser = newTargetUser;
    OrderedGameIndex = orderedGameIndex;
    if (newTargetUser)
        if (CdSpawnerPoint* points = gameSpawpoints.Get())
            PointAt(points->GetCdPointByIndex(orderedGameIndex));
}

void PickupGameTutorial::StartTutorial() {
    TutorialBase::StartTutorial();
    if (OrderedGameIndex == -1) return;
    // Remembers whether the set was listed, so RestoreWorld does not add one that was not in the
    // registry.
    takenFromCarriers_ = TakeFromDiscCarriers(targetUser.Get());
    VisitPoint();
    if (Player* player = Player::Instance())
        pickUpSubscription_ = player->OnPlayerPickUpCollectable.Subscribe(
            this, [this](CollectableObject* c) { OnPlayerPickUpCollectable(c); });
}

void PickupGameTutorial::OnPlayerPickUpCollectable(CollectableObject* collectable) {
    if (!collectable || collectable->ObjectType != CollectableObjectType::Game_CD ||
        collectable->Value != OrderedGameIndex)
        return;
    OnPickupCompleted();
}

void PickupGameTutorial::RestoreWorld() {
    if (takenFromCarriers_) GiveBackToDiscCarriers(targetUser.Get());
    takenFromCarriers_ = false;
    if (Player* player = Player::Instance())
        player->OnPlayerPickUpCollectable.Unsubscribe(pickUpSubscription_);
    pickUpSubscription_ = 0;
}

bool PickupGameTutorial::TargetLost() const {
    // -1 means no order was set, and then an empty target does not count as lost.
    return OrderedGameIndex != -1 && PlaceGone(targetUser.Get());
}

void PickupGameTutorial::OnPickupCompleted() {
    // Read before Finish, which has the manager destroy this object; nothing after it touches a
    // member.
    IUseGame* user = targetUser.Get();
    Finish();
    // Finish has already started the next queued phase, if there was one; delivery then waits its
    // turn in the queue.
    if (DeliverGameTutorial* deliver = StartablePhase<DeliverGameTutorial>()) {
        deliver->SetTargetUser(user);
        TutorialManager::Instance()->StartTutorial<DeliverGameTutorial>();
    }
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<PickupGameTutorial>("PickupGameTutorial")
                                .Inherits<TutorialBase>()
                                .Field("gameSpawpoints", &PickupGameTutorial::gameSpawpoints);
}

} // namespace Ostrel::Tutorial
