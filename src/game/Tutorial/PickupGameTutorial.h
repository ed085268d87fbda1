#pragma once
// PickupGameTutorial: started by a console set whose customer orders a game. The set is taken from the disc
// carriers until the player picks up the ordered game's disc; then "Deliver Game" takes over.
#include "Tutorial/TutorialBase.h"
#include "WorkPlaces/IUseGame.h"

namespace Ostrel {
class CdSpawnerPoint;
class CollectableObject;
} // namespace Ostrel

namespace Ostrel::Tutorial {

class PickupGameTutorial : public TutorialBase {
public:
    static constexpr std::string_view kKind = "PickupGameTutorial";
    std::string_view TutorialName() const override { return "Pickup Game"; }
    std::string_view TutorialDescription() const override {
        return "Pickup the requested game from game point.";
    }
    std::string_view tutorialCompletedSaveKey() const override { return "pickup-game-tutorial-completed"; }
    std::string_view tutorialActiveSaveKey() const override { return "pickup-game-tutorial-active"; }
    std::string_view KindName() const override { return kKind; }

    int OrderedGameIndex = -1;
    Engine::Ref<IUseGame> targetUser;
    Engine::Ref<CdSpawnerPoint> gameSpawpoints; // editor-set

    void SetTargets(IUseGame* newTargetUser, int orderedGameIndex);
    void Start() override;
    void StartTutorial() override;
    void OnPlayerPickUpCollectable(CollectableObject* collectable);

protected:
    void RestoreWorld() override;
    bool TargetLost() const override;

private:
    void OnPickupCompleted();
    Engine::SubscriptionId pickUpSubscription_ = 0;
    bool takenFromCarriers_ = false;
};

} // namespace Ostrel::Tutorial
