#pragma once
// DailyQuestsUI: the daily quests panel. Its open button shows the rows one every 0.1 s, ordered by quest
// name; the badge on the open button tells that a quest is ready to claim; the countdown shows the time to
// midnight.
#include "DailyQuest/DailyQuestItemUI.h"
#include "UI/UIElement.h"

#include "engine/async/Routine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine {
class Button;
class Image;
class TextLabel;
} // namespace Engine

namespace Ostrel {

class DailyQuestsUI : public UIElement {
public:
    // Editor-set.
    Engine::Ref<Engine::Image> backgroundImage;
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Button> openButton;
    std::vector<Engine::Ref<DailyQuestItemUI>> dailyQuestItems;
    Engine::Ref<Engine::GameObject> panel;
    Engine::Ref<Engine::TextLabel> remainingTimeText;
    Engine::Ref<Engine::GameObject> completedQuestImage;

    void Open(std::function<void()> onComplete = {}, bool instant = false) override;
    void Hide(std::function<void()> onComplete = {}, bool instant = false) override;
    void DeInit();
    void HandleOpenButton();
    void HandleCloseButton();
    bool IsBadgeShown() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static Engine::Routine FirstFrame(Engine::Ref<DailyQuestsUI> self);
    static Engine::Routine FillRows(Engine::Ref<DailyQuestsUI> self,
                                    std::vector<Engine::Ref<DailyQuestBase>> quests);
    void ShowBadge(bool shown);
    void HandleDailyQuestCompleted();
    void HandleQuestClaimed();

    Engine::SubscriptionId completedSubscription_ = 0, claimedSubscription_ = 0;
};

} // namespace Ostrel
