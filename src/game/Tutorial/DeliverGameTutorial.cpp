/*
 * Points the player at the place waiting for a disc and finishes on its delivery callback.
 * SetTargetUser comes before StartTutorial, which takes the place from the carriers and attaches
 * the handler; RestoreWorld undoes both, guided by two flags.
 */
#include "Tutorial/DeliverGameTutorial.h"

#include "Tutorial/GamePlaceRegistry.h"
#include "Tutorial/TutorialRegistration.h"
#include "WorkPlaces/IUseGame.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace Ostrel::Tutorial {

void DeliverGameTutorial::Start() {
    StartCoroutine(RegisterPhase<DeliverGameTutorial>(this, false));
}

void DeliverGameTutorial::SetTargetUser(IUseGame* newTargetUser) {
    targetUser = newTargetUser;
    if (newTargetUser) PointAt(newTargetUser->WorkPosition());
}

void DeliverGameTutorial::StartTutorial() {
    TutorialBase::StartTutorial();
    IUseGame* user = targetUser.Get();
    if (!user) return;
    // The result is remembered so that RestoreWorld gives the place back only if it was really
    // taken.
    takenFromCarriers_ = TakeFromDiscCarriers(user);
    handler_ = Callback<IUseGame*>::Handler(this, [this](IUseGame* u) { OnGameDelivered(u); });
    user->SetOnGameDelivered(user->OnGameDelivered() + handler_);
    listening_ = true;
}

void DeliverGameTutorial::OnGameDelivered(IUseGame*) {
    Finish();
}

void DeliverGameTutorial::RestoreWorld() {
    IUseGame* user = targetUser.Get();
    if (takenFromCarriers_) GiveBackToDiscCarriers(user);
    takenFromCarriers_ = false;
    if (listening_ && user) user->SetOnGameDelivered(user->OnGameDelivered() - handler_);
    listening_ = false;
}

bool DeliverGameTutorial::TargetLost() const {
    // Without listening_, a phase not yet started, whose target is still empty, could be reported
    // as lost.
    return listening_ && PlaceGone(targetUser.Get());
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<DeliverGameTutorial>("DeliverGameTutorial").Inherits<TutorialBase>();
}

} // namespace Ostrel::Tutorial
