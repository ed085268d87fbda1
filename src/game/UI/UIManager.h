#pragma once
// UIManager: the HUD and the stack of open panels. Opening a panel hides the ones below it; closing the top
// one re-opens the one below. The HUD shows the café's level with its experience text and bar, and the soft
// and hard balances, and follows the currency and level events.
#include "Level/ILevelHud.h"
#include "Managers/ManagerBase.h"
#include "Utils/SceneInstance.h"

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

class UIElement;

namespace Engine {
class Button;
class Image;
class TextLabel;
} // namespace Engine

namespace Ostrel {

class UIManager : public ManagerBase, public LevelSystem::ILevelHud {
public:
    // Editor-set: the level-up panel, read by the level system when a level completes (content field
    // "LevelUpPanel").
    Engine::Ref<UIElement> levelUpPanel;
    // Editor-set HUD; each may be left out.
    Engine::Ref<Engine::Image> levelProgressBarImage; // fill amount: the experience ratio
    Engine::Ref<Engine::TextLabel> levelText;
    Engine::Ref<Engine::TextLabel> expRatioText;
    Engine::Ref<Engine::TextLabel> moneyText;
    Engine::Ref<Engine::TextLabel> hardCurrencyText;
    Engine::Ref<Engine::Button> softCurrencyButton;
    Engine::Ref<Engine::Button> hardCurrencyButton;

    // How long a manager may take to appear before the HUD stops waiting for it (game time).
    static constexpr float kManagerWaitSeconds = 5;
    static constexpr float kLevelBarTweenSeconds = 0.4f;

    // The panel stack, last = top.
    std::vector<Engine::Ref<UIElement>> activePanels;

    // The first UI manager created; a later one destroys itself.
    static UIManager* Instance() { return instance_.Get(); }

    void Awake() override;
    void Initialize() override;
    void OnDestroy() override;

    // ILevelHud.
    void UpdateLevelArea(int level, int experience, int requiredExperience) override;
    LevelSystem::ILevelUpPanel* LevelUpPanel() const override;

    void UpdateMoneyText(int amount);
    void UpdateHardCurrencyText(int amount);

    void UIElement_OnUIElementOpened(UIElement* element);
    void UIElement_OnUIElementHidden(UIElement* element);
    void UIElement_OnUIElementClosed(UIElement* element);

    void LevelManager_OnLevelUpdated();
    void LevelManager_OnExperienceUpdated();

    // Bound to a button in content: reloads the active scene.
    void OnRestartSceneButton();

private:
    Engine::Task<void> HandleCurrencyManager();
    Engine::Task<void> HandleLevelManager();
    void ShowLevelFromManager();

    bool isDuplicate_ = false;
    Engine::SubscriptionId softCurrencySubscription_ = 0, hardCurrencySubscription_ = 0;
    Engine::SubscriptionId openedSubscription_ = 0, hiddenSubscription_ = 0, closedSubscription_ = 0;
    Engine::SubscriptionId levelSubscription_ = 0, experienceSubscription_ = 0;

    static inline SceneInstance<UIManager, DuplicateRule::DestroyComponent> instance_;
};

} // namespace Ostrel
