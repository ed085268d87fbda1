#pragma once
// CleanPCSetupTutorial: started by the first station a customer leaves. The station is taken from the
// cleaners until the player has cleaned it completely; that completion also marks the core tutorials done.
#include "Tutorial/TutorialBase.h"
#include "WorkPlaces/Callback.h"
#include "WorkPlaces/ICleanable.h"

namespace Ostrel::Workstation {
class WorkstationBase;
}

namespace Ostrel::Tutorial {

class CleanPCSetupTutorial : public TutorialBase {
public:
    static constexpr std::string_view kKind = "CleanPCSetupTutorial";
    std::string_view TutorialName() const override { return "Clean PC Setup"; }
    std::string_view TutorialDescription() const override {
        return "Clean the computer after each customer uses it.";
    }
    std::string_view tutorialCompletedSaveKey() const override { return "clean-pc-setup-tutorial-completed"; }
    std::string_view tutorialActiveSaveKey() const override { return "clean-pc-setup-tutorial-active"; }
    std::string_view KindName() const override { return kKind; }

    Engine::Ref<Workstation::WorkstationBase> cleanableTarget;

    void SetCleanableTarget(Workstation::WorkstationBase* newCleanableTarget);
    void Start() override;
    void StartTutorial() override;
    void HandleCleaningCompleted(ICleanable* target, bool isCompleted);

protected:
    void RestoreWorld() override;
    bool TargetLost() const override;

private:
    Callback<ICleanable*, bool>::Handler cleaningHandler_;
    bool takenFromCleaners_ = false;
};

} // namespace Ostrel::Tutorial
