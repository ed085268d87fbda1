#pragma once
// MiningTutorial: asks to start once its mining stack holds more than 24 bills; ends when the player
// collects a bill within 5 units of its point.
#include "Tutorial/TutorialBase.h"

namespace Ostrel {
class MiningMoneyStack;
class Money;
} // namespace Ostrel

namespace Ostrel::Tutorial {

class MiningTutorial : public TutorialBase {
public:
    static constexpr std::string_view kKind = "MiningTutorial";
    std::string_view TutorialName() const override { return "Collect Mining Money"; }
    std::string_view TutorialDescription() const override {
        return "Collect the money, that virtual money miners generate!";
    }
    std::string_view tutorialCompletedSaveKey() const override {
        return "collect-mining-money-tutorial-completed";
    }
    std::string_view tutorialActiveSaveKey() const override { return "collect-mining-money-tutorial-active"; }
    std::string_view KindName() const override { return kKind; }

    static constexpr int kBillsToStart = 24; // more than this many
    static constexpr float kCollectDistance = 5;

    Engine::Ref<MiningMoneyStack> miningMoneyStack; // editor-set

    void Start() override;
    void Update() override;
    void StartTutorial() override;
    void HandleOnPlayerCollectedMoney(Money* money);

protected:
    void RestoreWorld() override;

private:
    Engine::SubscriptionId collectSubscription_ = 0;
    bool listening_ = false;
};

} // namespace Ostrel::Tutorial
