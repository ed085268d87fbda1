/*
 * Moves a phase between not started, active and completed, with both flags in the save store and
 * the phase's turn in the manager. After StartTutorial, Update watches for a lost target, and a
 * derived phase calls Finish when its goal is met. Finish and Skip restore the world before they
 * tell the manager, which may start the next phase inside that call. The stored active flag can
 * outlive a quit game, so it does not prove that the phase is running; IsRunning asks the manager.
 */
#include "Tutorial/TutorialBase.h"

#include "Camera/CameraManager.h"
#include "SaveUtility/SimpleSave.h"
#include "Tutorial/TutorialManager.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Ostrel::Tutorial {

bool ReadFlag(std::string_view key) {
    SaveUtility::SimpleSave* store = SaveUtility::SimpleSave::Instance();
    // A missing store reads as false, and so does any number other than 1.
    return store && store->GetData<int>(std::string(key), 0) == 1;
}

bool ReadFlag(std::string_view key, SaveUtility::SimpleSave::KeptRead<int>& kept) {
    SaveUtility::SimpleSave* store = SaveUtility::SimpleSave::Instance();
    return store && kept.Get(*store, key, 0) == 1;
}

void WriteFlag(std::string_view key, bool value) {
    if (SaveUtility::SimpleSave* store = SaveUtility::SimpleSave::Instance())
        store->SetData<int>(std::string(key), value ? 1 : 0);
}

bool TutorialBase::IsActive() const {
    return ReadFlag(tutorialActiveSaveKey(), activeRead_);
}
void TutorialBase::SetIsActive(bool value) {
    WriteFlag(tutorialActiveSaveKey(), value);
}
bool TutorialBase::IsCompleted() const {
    return ReadFlag(tutorialCompletedSaveKey());
}
void TutorialBase::SetIsCompleted(bool value) {
    WriteFlag(tutorialCompletedSaveKey(), value);
}

void TutorialBase::Awake() {
    if (IsCompleted()) Engine::Object::Destroy(gameObject());
}

// A running phase that goes with its scene or its room is not completed: it comes again at the next launch.
void TutorialBase::OnDestroy() {
    TutorialManager* manager = TutorialManager::Instance();
    // After Finish or Skip the manager no longer holds this phase, so destruction does not restore
    // the world twice.
    if (!manager || manager->ActiveTutorial() != this) return;
    RestoreWorld();
    manager->SkipTutorial(this);
}

bool TutorialBase::IsRunning() const {
    const TutorialManager* manager = TutorialManager::Instance();
    return manager && manager->ActiveTutorial() == this;
}

// Per frame only a pointer compare unless this phase runs.
void TutorialBase::Update() {
    if (IsRunning() && TargetLost()) Skip();
}

void TutorialBase::VisitPoint() const {
    if (CameraManager* cameras = CameraManager::Instance())
        if (Engine::Transform* point = TutorialPoint.Get())
            cameras->AddToFocusList(point, kCameraVisitSeconds, {}, {}, {});
}

void TutorialBase::Finish() {
    RestoreWorld();
    // Needs the active flag still on: without it no completed flag is written, and Awake would
    // keep the phase at the next launch.
    CompleteTutorial();
    if (TutorialManager* manager = TutorialManager::Instance()) manager->CompleteTutorial(this);
}

void TutorialBase::Skip() {
    RestoreWorld();
    if (TutorialManager* manager = TutorialManager::Instance()) manager->SkipTutorial(this);
    // The manager's skip has already cleared the flag; this covers the case without a manager.
    SetIsActive(false);
}

void TutorialBase::StartTutorial() {
    // This return leaves the base method only. An override such as MiningTutorial's carries on
    // with its own setup, so a phase that RegisterTutorial restarts with its flag on still gets
    // its handlers.
    if (IsActive()) {
        Engine::Log::Warning(std::string(TutorialName()) + " is already active.", this);
        return;
    }
    SetIsActive(true);
    SetIsCompleted(false);
    Engine::Log::Info(std::string(TutorialName()) + " started.", this);
}

void TutorialBase::CompleteTutorial() {
    if (!IsActive()) {
        Engine::Log::Warning(std::string(TutorialName()) + " is not active.", this);
        return;
    }
    SetIsActive(false);
    SetIsCompleted(true);
    Engine::Log::Info(std::string(TutorialName()) + " ended.", this);
}

void TutorialBase::ResetTutorial() {
    SetIsActive(false);
    SetIsCompleted(false);
    Engine::Log::Info(std::string(TutorialName()) + " has been reset.", this);
}

void TutorialBase::PointAt(Engine::Transform* point) {
    if (!point) return;
    TutorialPoint = Engine::Ref<Engine::Transform>(point);
    transform()->SetPosition(point->position());
}

void TutorialBase::ClearStaleActiveFlag() {
    // If this runs before registration, RegisterTutorial finds the flag off and does not restart
    // the phase.
    if (IsActive() && !IsCompleted()) SetIsActive(false);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Abstract<TutorialBase>("TutorialBase")
                                .Field("TutorialPoint", &TutorialBase::TutorialPoint);
}

} // namespace Ostrel::Tutorial
