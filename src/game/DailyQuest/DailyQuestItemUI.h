#pragma once
// DailyQuestItemUI: one row of the daily quests panel: name, progress, reward, and the objects and claim
// button of the quest's state. A row shows its quest when the panel opens and after a claim.
#include "DailyQuest/DailyQuestBase.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine {
class Button;
class Slider;
class TextLabel;
} // namespace Engine

namespace Ostrel {

class DailyQuestsUI;

class DailyQuestItemUI : public Engine::Component {
public:
    // Editor-set.
    Engine::Ref<Engine::TextLabel> questNameText;
    Engine::Ref<Engine::TextLabel> questProgressText;
    Engine::Ref<Engine::TextLabel> questRewardText;
    Engine::Ref<Engine::Slider> questProgress;
    std::vector<Engine::Ref<Engine::GameObject>> questActiveState;
    std::vector<Engine::Ref<Engine::GameObject>> questCompletedState;
    std::vector<Engine::Ref<Engine::GameObject>> questClaimedState;
    Engine::Ref<Engine::Button> claimButton;

    DailyQuestItemUI() { SetReceivesUpdates(false); }

    DailyQuestBase* Quest() const { return quest_.Get(); }
    void Init(DailyQuestBase* quest, DailyQuestsUI* panel);
    void Deinit();
    void HandleClaimButton();

    void Awake() override;

private:
    void ShowState(DailyQuestBase::QuestState state);

    Engine::Ref<DailyQuestBase> quest_;
    Engine::Ref<DailyQuestsUI> dailyQuestsUI_;
};

} // namespace Ostrel
