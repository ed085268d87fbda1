#pragma once
// DeliverGameTutorial: follows "Pickup Game"; the console set stays away from the disc carriers until the
// player has delivered the disc to it.
#include "Tutorial/TutorialBase.h"
#include "WorkPlaces/Callback.h"
#include "WorkPlaces/IUseGame.h"

namespace Ostrel::Tutorial {

class DeliverGameTutorial : public TutorialBase {
public:
    static constexpr std::string_view kKind = "DeliverGameTutorial";
    std::string_view TutorialName() const override { return "Deliver Game"; }
    std::string_view TutorialDescription() const override {
        return "Deliver the requested game to customers.";
    }
    std::string_view tutorialCompletedSaveKey() const override { return "deliver-cd-tutorial-completed"; }
    std::string_view tutorialActiveSaveKey() const override { return "deliver-cd-tutorial-active"; }
    std::string_view KindName() const override { return kKind; }

    Engine::Ref<IUseGame> targetUser;

    void SetTargetUser(IUseGame* newTargetUser);
    void Start() override;
    void StartTutorial() override;
    void OnGameDelivered(IUseGame* deliveredTo);

protected:
    void RestoreWorld() override;
    bool TargetLost() const override;

private:
    Callback<IUseGame*>::Handler handler_;
    bool listening_ = false;
    bool takenFromCarriers_ = false;
};

} // namespace Ostrel::Tutorial
