#pragma once
// UnlockSecondRoomTutorial: a gate that never registers. Until it is completed it keeps the second room's
// zone switched off (kept, but hidden and not testing its unlock conditions); once "Clean PC Setup" is done
// and the soft balance reaches targetSoftCurrencyBalance it stores its completion, switches the zone back
// on and removes itself.
#include "Tutorial/TutorialBase.h"

namespace Ostrel {
class Zone;
}

namespace Ostrel::Tutorial {

class CleanPCSetupTutorial;

class UnlockSecondRoomTutorial : public TutorialBase {
public:
    static constexpr std::string_view kKind = "UnlockSecondRoomTutorial";
    std::string_view TutorialName() const override { return "Unlock Second Room"; }
    std::string_view TutorialDescription() const override { return "Unlock new room, get more customers!"; }
    std::string_view tutorialCompletedSaveKey() const override {
        return "unlock-second-room-tutorial-completed";
    }
    std::string_view tutorialActiveSaveKey() const override { return "unlock-second-room-tutorial-active"; }
    std::string_view KindName() const override { return kKind; }

    static constexpr int kArmAfterFrames = 3;

    int targetSoftCurrencyBalance = 30; // editor-set
    bool canStartTutorial = false;
    Engine::Ref<CleanPCSetupTutorial> previousTutorial;
    Engine::Ref<Zone> secondRoomZone; // editor-set

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void CompleteTutorial() override;
    void HandlePreviousTutorialCompleted(TutorialBase* completedTutorial);
    // Called by the arming routine three frames after the first one.
    void Arm();

private:
    Engine::SubscriptionId completedSubscription_ = 0;
    Engine::Ref<Engine::Component> subscribedManager_;
};

} // namespace Ostrel::Tutorial
