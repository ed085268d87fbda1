/*
 * Shows one quest as a row and lets the player claim it. Init binds the quest, fills the row from
 * its current state and scales it into view; Deinit shrinks it away again. The row keeps no copy
 * of progress or state, so after a claim it asks the quest again and redraws. It doesn't listen
 * for progress, so counts change on screen only when one of these calls redraws them.
 */
#include "DailyQuest/DailyQuestItemUI.h"

#include "Currency/CurrencyManager.h"
#include "DailyQuest/DailyQuestsUI.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiTweens.h"

namespace Ostrel {

namespace {
void ShowObjects(const std::vector<Engine::Ref<Engine::GameObject>>& objects, bool shown) {
    for (const Engine::Ref<Engine::GameObject>& o : objects)
        if (Engine::GameObject* object = o.Get()) object->SetActive(shown);
}
void SetText(const Engine::Ref<Engine::TextLabel>& label, std::string text) {
    if (Engine::TextLabel* l = label.Get()) l->text = std::move(text);
}
} // namespace

void DailyQuestItemUI::Awake() {
    // Starts at zero scale so the row stays invisible until Init gives it a quest.
    transform()->localScale = {0, 0, 0};
    if (Engine::Button* button = claimButton.Get())
        button->onClick.Subscribe(this, [this] { HandleClaimButton(); });
}

void DailyQuestItemUI::Init(DailyQuestBase* quest, DailyQuestsUI* panel) {
    quest_ = Engine::Ref<DailyQuestBase>(quest);
    dailyQuestsUI_ = Engine::Ref<DailyQuestsUI>(panel);
    // A null quest clears the binding and returns before the scale-in; later redraws and claims
    // then do nothing.
    if (!quest) return;
    ShowState(quest->State());
    // Back to zero so that the scale-in plays in full even when the row was already showing.
    transform()->localScale = {0, 0, 0};
    Engine::Tweens::Scale(transform(), 1.0f, 0.5f).SetEase(Engine::Ease::OutBack);
}

void DailyQuestItemUI::ShowState(DailyQuestBase::QuestState state) {
    DailyQuestBase* quest = quest_.Get();
    if (!quest) return;
    using State = DailyQuestBase::QuestState;
    // The three calls run in turn and each sets its whole list on or off, so an object should sit
    // in just one list, or the last call decides.
    ShowObjects(questClaimedState, state == State::Claimed);
    ShowObjects(questActiveState, state == State::Active);
    ShowObjects(questCompletedState, state == State::Completed);
    if (Engine::Button* button = claimButton.Get())
        button->gameObject()->SetActive(state == State::Completed);
    SetText(questNameText, quest->QuestName);
    SetText(questProgressText,
            std::to_string(quest->CurrentProgress()) + "/" + std::to_string(quest->TargetProgress));
    // The slider gets a fraction: 2 of 5 gives 0.4. A target of 0 or less shows a full bar, which
    // avoids a division by zero and agrees with IsCompleted at progress 0.
    if (Engine::Slider* slider = questProgress.Get())
        Engine::Tweens::SliderValue(slider,
                                    quest->TargetProgress > 0 ? static_cast<float>(quest->CurrentProgress()) /
                                                                    static_cast<float>(quest->TargetProgress)
                                                              : 1.0f,
                                    0.4f);
    SetText(questRewardText, std::to_string(quest->RewardAmount));
}

void DailyQuestItemUI::HandleClaimButton() {
    DailyQuestBase* quest = quest_.Get();
    if (!quest) return;
    // The result isn't needed: a refused claim leaves the state as it was, and the redraw below
    // simply shows it again.
    quest->ClaimReward(CurrencySystem::CurrencyManager::Instance());
    ShowState(quest->State());
}

void DailyQuestItemUI::Deinit() {
    // The tween has to stop first, or a scale-in still running would grow the row back after it
    // was set to zero.
    Engine::Tweens::Kill(transform());
    transform()->localScale = {0, 0, 0};
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<DailyQuestItemUI>("DailyQuestItemUI")
                                .Field("questNameText", &DailyQuestItemUI::questNameText)
                                .Field("questProgressText", &DailyQuestItemUI::questProgressText)
                                .Field("questRewardText", &DailyQuestItemUI::questRewardText)
                                .Field("questProgress", &DailyQuestItemUI::questProgress)
                                .Field("questActiveState", &DailyQuestItemUI::questActiveState)
                                .Field("questCompletedState", &DailyQuestItemUI::questCompletedState)
                                .Field("questClaimedState", &DailyQuestItemUI::questClaimedState)
                                .Field("claimButton", &DailyQuestItemUI::claimButton);
}

} // namespace Ostrel
