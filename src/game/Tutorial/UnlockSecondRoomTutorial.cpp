/*
 * Runs the gate as a chain of steps. Awake shuts the zone, Start waits a few frames, and Arm
 * either listens for the previous phase's completion or, if there is no such phase, lets the gate
 * go ahead at once. Both ways end in canStartTutorial, which is what makes Update begin to compare
 * the balance.
 */
#include "Tutorial/UnlockSecondRoomTutorial.h"

#include "Currency/CurrencyManager.h"
#include "Tutorial/CleanPCSetupTutorial.h"
#include "Tutorial/TutorialManager.h"
#include "Zone/Zone.h"

#include "engine/async/Routine.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace Ostrel::Tutorial {

namespace {
// The wait lets other phases register first; RegisterPhase needs a frame of its own. Asking sooner
// could miss the previous phase and open the gate without it. The gate may be destroyed meanwhile,
// hence the reference.
Engine::Routine ArmAfterFrames(Engine::Ref<UnlockSecondRoomTutorial> gate) {
    for (int i = 0; i < UnlockSecondRoomTutorial::kArmAfterFrames; ++i)
        co_yield nullptr;
    if (UnlockSecondRoomTutorial* g = gate.Get()) g->Arm();
}
} // namespace

// Replaces the base's creation step: a completed gate does nothing at all.
void UnlockSecondRoomTutorial::Awake() {
    // Without a manager the zone is left alone, since Arm would then do nothing and the gate could
    // never switch it back on.
    if (IsCompleted() || !TutorialManager::Instance()) return;
    if (Zone* zone = secondRoomZone.Get()) zone->SetEnabled(false);
}

void UnlockSecondRoomTutorial::Start() {
    if (!IsCompleted()) StartCoroutine(ArmAfterFrames(this));
}

void UnlockSecondRoomTutorial::Arm() {
    TutorialManager* manager = TutorialManager::Instance();
    if (!manager) return;
    CleanPCSetupTutorial* clean = nullptr;
    if (manager->TryGetTutorial(clean)) {
        previousTutorial = clean;
        subscribedManager_ = manager;
        completedSubscription_ = manager->OnTutorialPhaseCompleted.Subscribe(
            this, [this](TutorialBase* t) { HandlePreviousTutorialCompleted(t); });
    } else {
        canStartTutorial = true;
    }
}

void UnlockSecondRoomTutorial::HandlePreviousTutorialCompleted(TutorialBase* completedTutorial) {
    // The event reports any phase, so others are filtered out. A null argument is rejected first,
    // as it would otherwise equal an emptied previousTutorial.
    if (!completedTutorial || completedTutorial != previousTutorial.Get()) return;
    canStartTutorial = true;
    if (auto* manager = static_cast<TutorialManager*>(subscribedManager_.Get()))
        manager->OnTutorialPhaseCompleted.Unsubscribe(completedSubscription_);
    // Emptied so that OnDestroy doesn't unsubscribe a second time.
    subscribedManager_.Reset();
}

void UnlockSecondRoomTutorial::Update() {
    if (!canStartTutorial) return;
    const CurrencySystem::CurrencyManager* currency = CurrencySystem::CurrencyManager::Instance();
    // Reaching the target is enough: with 30, a balance of 29 waits and 30 completes.
    if (currency && currency->GetSoftCurrencyBalance() >= targetSoftCurrencyBalance) CompleteTutorial();
}

// The manager is not involved, and the active flag is never written.
void UnlockSecondRoomTutorial::CompleteTutorial() {
    // Cleared first, so a further Update before the object is gone can't complete the gate again.
    canStartTutorial = false;
    SetIsCompleted(true);
    if (Zone* zone = secondRoomZone.Get()) zone->SetEnabled(true);
    Engine::Object::Destroy(gameObject());
}

void UnlockSecondRoomTutorial::OnDestroy() {
    if (auto* manager = static_cast<TutorialManager*>(subscribedManager_.Get()))
        manager->OnTutorialPhaseCompleted.Unsubscribe(completedSubscription_);
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<UnlockSecondRoomTutorial>("UnlockSecondRoomTutorial")
        .Inherits<TutorialBase>()
        .Field("targetSoftCurrencyBalance", &UnlockSecondRoomTutorial::targetSoftCurrencyBalance)
        .Field("secondRoomZone", &UnlockSecondRoomTutorial::secondRoomZone);
}

} // namespace Ostrel::Tutorial
