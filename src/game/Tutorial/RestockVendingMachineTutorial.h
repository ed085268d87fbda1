/*
 * Declares a phase that is driven by one machine's delivery callback. SetTargetUser comes first,
 * the manager then calls StartTutorial, and the base class asks TargetLost on each update of the
 * run and calls RestoreWorld on the way out.
 */
#pragma once
// RestockVendingMachineTutorial: queued by "Pickup Stocks" for the same machine; ends at the first stock
// delivered to it.
#include "Tutorial/TutorialBase.h"
#include "WorkPlaces/Callback.h"
#include "WorkPlaces/IUseStock.h"

namespace Ostrel::Tutorial {

class RestockVendingMachineTutorial : public TutorialBase {
public:
    static constexpr std::string_view kKind = "RestockVendingMachineTutorial";
    std::string_view TutorialName() const override { return "Restock Machines"; }
    std::string_view TutorialDescription() const override {
        return "Drop stocks to the machines to restock.";
    }
    std::string_view tutorialCompletedSaveKey() const override {
        return "restock-vending-machine-tutorial-completed";
    }
    std::string_view tutorialActiveSaveKey() const override {
        return "restock-vending-machine-tutorial-active";
    }
    std::string_view KindName() const override { return kKind; }

    Engine::Ref<IUseStock> targetUser;

    void SetTargetUser(IUseStock* newTargetUser);
    void Start() override;
    void StartTutorial() override;
    void OnStockDelivered(IUseStock* stockUser, bool isFullAfterDeliver);

protected:
    void RestoreWorld() override;
    bool TargetLost() const override;

private:
    // Kept as a member because taking it off the machine's callback needs the same handler that
    // was added.
    Callback<IUseStock*, bool>::Handler handler_;
    // True only between a start with a target and RestoreWorld.
    bool listening_ = false;
};

} // namespace Ostrel::Tutorial
