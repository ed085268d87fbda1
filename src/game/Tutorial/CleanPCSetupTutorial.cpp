/*
 * Waits for one station to be cleaned while keeping it off the cleaners' list. SetCleanableTarget
 * has to come before StartTutorial, which gives up without a station. StartTutorial attaches the
 * handler and withdraws the target; RestoreWorld reverses both.
 */
#include "Tutorial/CleanPCSetupTutorial.h"

#include "Employee/CleanerManager.h"
#include "Tutorial/TutorialManager.h"
#include "Tutorial/TutorialRegistration.h"
#include "Workstation/WorkstationBase.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace Ostrel::Tutorial {

void CleanPCSetupTutorial::Start() {
    StartCoroutine(RegisterPhase<CleanPCSetupTutorial>(this, true));
}

void CleanPCSetupTutorial::SetCleanableTarget(Workstation::WorkstationBase* newCleanableTarget) {
    cleanableTarget = newCleanableTarget;
    if (newCleanableTarget) PointAt(newCleanableTarget->WorkPosition());
}

void CleanPCSetupTutorial::StartTutorial() {
    Workstation::WorkstationBase* station = cleanableTarget.Get();
    // With no station the base start is skipped and both flags are cleared, leaving the phase
    // neither active nor completed.
    if (!station) {
        SetIsActive(false);
        SetIsCompleted(false);
        return;
    }
    TutorialBase::StartTutorial();
    cleaningHandler_ = Callback<ICleanable*, bool>::Handler(
        this, [this](ICleanable* target, bool isCompleted) { HandleCleaningCompleted(target, isCompleted); });
    station->SetOnCleaningCompleted(station->OnCleaningCompleted() + cleaningHandler_);
    if (CleanerManager* cleaners = CleanerManager::Instance()) {
        cleaners->RemoveTarget(station);
        // Set only when a manager was there to take the station from, so RestoreWorld returns only
        // what was taken.
        takenFromCleaners_ = true;
    }
}

void CleanPCSetupTutorial::RestoreWorld() {
    Workstation::WorkstationBase* station = cleanableTarget.Get();
    if (!station) return;
    if (cleaningHandler_) station->SetOnCleaningCompleted(station->OnCleaningCompleted() - cleaningHandler_);
    // Emptied so that a second call does not subtract the handler again.
    cleaningHandler_ = {};
    if (takenFromCleaners_)
        if (CleanerManager* cleaners = CleanerManager::Instance()) cleaners->AddTarget(station);
    takenFromCleaners_ = false;
}

bool CleanPCSetupTutorial::TargetLost() const {
    const Workstation::WorkstationBase* station = cleanableTarget.Get();
    // Once taken from the cleaners, a station that is merely inactive also counts as lost;
    // otherwise only a vanished one does, and only while the handler is attached.
    return takenFromCleaners_ ? !station || !station->gameObject()->activeInHierarchy()
                              : cleaningHandler_ && !station;
}

void CleanPCSetupTutorial::HandleCleaningCompleted(ICleanable*, bool isCompleted) {
    if (!isCompleted) return;
    Finish();
    if (TutorialManager* manager = TutorialManager::Instance()) manager->SetAreCoreTutorialsCompleted(true);
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<CleanPCSetupTutorial>("CleanPCSetupTutorial").Inherits<TutorialBase>();
}

} // namespace Ostrel::Tutorial
