/*
 * Waits for a delivery to one vending machine by adding a handler to that machine's callback. The
 * target has to be set before the manager starts the phase, and the stored handler is what
 * RestoreWorld takes out again, whether the phase finishes or is skipped.
 */
#include "Tutorial/RestockVendingMachineTutorial.h"

#include "Tutorial/GamePlaceRegistry.h"
#include "Tutorial/TutorialRegistration.h"
#include "Utils/Logger.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel::Tutorial {

void RestockVendingMachineTutorial::Start() {
    StartCoroutine(RegisterPhase<RestockVendingMachineTutorial>(this, false));
}

void RestockVendingMachineTutorial::SetTargetUser(IUseStock* newTargetUser) {
    targetUser = newTargetUser;
    if (newTargetUser) PointAt(newTargetUser->WorkPosition());
}

void RestockVendingMachineTutorial::StartTutorial() {
    TutorialBase::StartTutorial();
    IUseStock* user = targetUser.Get();
    if (!user) {
        Logging::Logger::Log(
            "Target stock user is not set, RestockVendingMachineTutorial couldn't be started.",
            Logging::LogLevel::Warning, this);
        return;
    }
    VisitPoint();
    handler_ = Callback<IUseStock*, bool>::Handler(
        this, [this](IUseStock* u, bool full) { OnStockDelivered(u, full); });
    // Added to the handlers already there, because setting handler_ alone would replace them.
    user->SetOnStockDelivered(user->OnStockDelivered() + handler_);
    listening_ = true;
}

// Any delivery counts, whether it filled the machine or not.
void RestockVendingMachineTutorial::OnStockDelivered(IUseStock*, bool) {
    Finish();
}

void RestockVendingMachineTutorial::RestoreWorld() {
    IUseStock* user = targetUser.Get();
    // A destroyed machine reads as null and is left alone; one that is merely hidden still gets
    // the handler removed.
    if (listening_ && user) user->SetOnStockDelivered(user->OnStockDelivered() - handler_);
    listening_ = false;
}

bool RestockVendingMachineTutorial::TargetLost() const {
    return listening_ && PlaceGone(targetUser.Get());
}

namespace {
// targetUser is not registered as a field, since SetTargetUser fills it during play.
const auto g_registration =
    Engine::TypeRegistry::Component<RestockVendingMachineTutorial>("RestockVendingMachineTutorial")
        .Inherits<TutorialBase>();
}

} // namespace Ostrel::Tutorial
