#pragma once
// PickupStocksTutorial: started by the first vending machine that runs out. It queues "Restock Machines" for
// the same machine and ends once the player carries three items after picking up a stock box. While it runs,
// its trigger volume at the storage holds the player there (no joystick) until three items are carried; the
// joystick comes back on every way out.
#include "Tutorial/TutorialBase.h"
#include "WorkPlaces/IUseStock.h"

namespace Ostrel {
class CollectableObject;
}

namespace Ostrel::Tutorial {

class PickupStocksTutorial : public TutorialBase {
public:
    static constexpr std::string_view kKind = "PickupStocksTutorial";
    std::string_view TutorialName() const override { return "Pickup Stocks"; }
    std::string_view TutorialDescription() const override { return "Pickup '3' stocks from the storage."; }
    std::string_view tutorialCompletedSaveKey() const override { return "pickup-stocks-tutorial-completed"; }
    std::string_view tutorialActiveSaveKey() const override { return "pickup-stocks-tutorial-active"; }
    std::string_view KindName() const override { return kKind; }

    static constexpr int kItemsToCarry = 3;

    Engine::Ref<IUseStock> targetUser;
    Engine::Ref<Engine::Transform> stockSpawnerPoint; // editor-set

    void SetTargetUser(IUseStock* newTargetUser);
    void Start() override;
    void StartTutorial() override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnPlayerPickUpCollectable(CollectableObject* collectable);

protected:
    void RestoreWorld() override;
    bool TargetLost() const override;

private:
    Engine::SubscriptionId pickUpSubscription_ = 0;
    bool listening_ = false;
    bool joystickHidden_ = false;
};

} // namespace Ostrel::Tutorial
