#pragma once
// LevelUpPanel: opens for every completed level with the new level and that level's prize; the player takes
// the prize, or asks for it doubled through a rewarded video (the plain prize at once when no video is
// ready). Levels completed in a row wait their turn: each is shown and paid once, in order, and all of them
// wait while a style choice is shown. A video that fails or is closed early pays nothing and brings the same
// offer back. Camera visits wait while it is open.
#include "Level/ILevelUpPanel.h"
#include "UI/UIElement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <deque>

namespace Engine {
class Button;
class TextLabel;
} // namespace Engine

namespace Ostrel::Ads::AdRewards {

class LevelUpAdReward;

class LevelUpPanel : public UIElement, public LevelSystem::ILevelUpPanel {
public:
    // Editor-set.
    Engine::Ref<Engine::TextLabel> rewardAmountText;
    Engine::Ref<Engine::TextLabel> newLevelText;
    Engine::Ref<Engine::GameObject> panelParent;
    Engine::Ref<Engine::Button> acceptRewardedAdButton;
    Engine::Ref<Engine::Button> hidePanelButton;

    Engine::Ref<LevelUpAdReward> levelUpAdReward;

    struct Completion {
        int level = 0; // as shown, after the completion
        int prize = 0; // of the completed level
    };

    LevelUpPanel() { SetReceivesUpdates(false); }
    void Awake() override;

    void Init(int Level, int LevelPrize) override;
    void Open(std::function<void()> onComplete = {}, bool instant = false) override;
    void Hide(std::function<void()> onComplete = {}, bool instant = false) override;
    void HideLevelUpPanel(bool acceptedRewardedAd);

    void HandleHidePanelButton();
    void HandleAcceptRewardedAdButton();

    // The completion shown (or waiting for its video), and the ones queued behind it.
    bool IsShowingCompletion() const { return showing; }
    const Completion& ShownCompletion() const { return current; }
    const std::deque<Completion>& QueuedCompletions() const { return queued; }

private:
    void ShowNext();
    void Show(const Completion& completion);
    void OnVideoGranted();
    void OnVideoFailed();

    std::deque<Completion> queued;
    Completion current;
    bool showing = false;       // `current` is on screen or waits for its video
    bool awaitingVideo = false; // the doubled prize's video is running
};

} // namespace Ostrel::Ads::AdRewards
