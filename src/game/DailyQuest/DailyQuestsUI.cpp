/*
 * Drives the daily quests panel from button clicks and from the static events of DailyQuestBase.
 * Awake subscribes, and FirstFrame puts the panel into its closed state and settles the badge a
 * frame later. Open scales the panel up and starts FillRows, while both ways of closing end in
 * DeInit, which scales it down and clears the rows when the tween completes. The quests and the
 * countdown are read from DailyQuestManager, and each use allows for its absence.
 */
#include "DailyQuest/DailyQuestsUI.h"

#include "DailyQuest/DailyQuestManager.h"
#include "Utils/CustomTimedWait.h"
#include "Utils/RoutineManager.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace Ostrel {

namespace {
void ShowButton(const Engine::Ref<Engine::Button>& button, bool shown) {
    if (Engine::Button* b = button.Get()) b->gameObject()->SetActive(shown);
}
// Without a manager nothing counts as ready to claim, so the badge stays off.
bool AnyQuestReadyToClaim() {
    const DailyQuestManager* quests = DailyQuestManager::Instance();
    return quests && quests->IsAnyQuestReadyToClaim();
}
} // namespace

void DailyQuestsUI::Awake() {
    if (Engine::Button* b = closeButton.Get()) b->onClick.Subscribe(this, [this] { HandleCloseButton(); });
    if (Engine::Button* b = openButton.Get()) b->onClick.Subscribe(this, [this] { HandleOpenButton(); });
    ShowBadge(false);
    // These events belong to the class and not to one quest, so they outlive this panel; the ids
    // are kept for OnDestroy to unsubscribe with.
    completedSubscription_ =
        DailyQuestBase::OnQuestCompleted.Subscribe(this, [this] { HandleDailyQuestCompleted(); });
    claimedSubscription_ = DailyQuestBase::OnQuestClaimed.Subscribe(this, [this] { HandleQuestClaimed(); });
}

void DailyQuestsUI::Start() {
    StartCoroutine(FirstFrame(Engine::Ref<DailyQuestsUI>(this)));
}

// Static with a reference to the panel, because the panel may be destroyed during the yield; self
// is tested again after it.
Engine::Routine DailyQuestsUI::FirstFrame(Engine::Ref<DailyQuestsUI> self) {
    if (Engine::Image* background = self->backgroundImage.Get()) background->gameObject()->SetActive(false);
    if (Engine::GameObject* p = self->panel.Get()) {
        p->transform()->localScale = {0, 0, 0};
        p->SetActive(false); // a closed panel takes no pointer
    }
    ShowButton(self->closeButton, false);
    ShowButton(self->openButton, true);
    // The badge is decided a frame later, so quests set up during this frame are already in the
    // manager's list.
    co_yield nullptr;
    if (self && AnyQuestReadyToClaim()) self->ShowBadge(true);
}

void DailyQuestsUI::Update() {
    if (Engine::TextLabel* text = remainingTimeText.Get())
        if (const DailyQuestManager* quests = DailyQuestManager::Instance())
            text->text = quests->RemainingTime();
}

void DailyQuestsUI::HandleOpenButton() {
    Open();
}

void DailyQuestsUI::Open(std::function<void()> onComplete, bool instant) {
    UIElement::Open(std::move(onComplete), instant);
    if (Engine::Image* background = backgroundImage.Get()) background->gameObject()->SetActive(true);
    if (Engine::GameObject* p = panel.Get()) {
        p->SetActive(true);
        // Ends a closing tween still under way; left running, its completion would hide the panel
        // that was just opened.
        Engine::Tweens::Kill(p->transform());
        Engine::Tweens::Scale(p->transform(), 1.0f, 0.5f).SetEase(Engine::Ease::OutBack);
    }
    // Held as references and not as plain pointers, since the rows are filled over several frames.
    std::vector<Engine::Ref<DailyQuestBase>> quests;
    if (const DailyQuestManager* manager = DailyQuestManager::Instance())
        for (DailyQuestBase* quest : manager->GetDailyQuestsOrderedByName())
            quests.emplace_back(quest);
    ShowButton(closeButton, true);
    Engine::Routine fill = FillRows(Engine::Ref<DailyQuestsUI>(this), std::move(quests));
    if (RoutineManager* routines = RoutineManager::Instance())
        routines->StartRoutineInPool(std::move(fill));
    else
        StartCoroutine(std::move(fill));
}

Engine::Routine DailyQuestsUI::FillRows(Engine::Ref<DailyQuestsUI> self,
                                        std::vector<Engine::Ref<DailyQuestBase>> quests) {
    // Row i shows quest i and the loop ends at the shorter list: with 5 quests and 4 rows the
    // fifth quest is not shown. The first row fills at once and the fourth after about 0.3 s.
    // Testing self in the condition covers a panel destroyed during a wait.
    for (size_t i = 0; self && i < self->dailyQuestItems.size() && i < quests.size(); ++i) {
        if (DailyQuestItemUI* row = self->dailyQuestItems[i].Get()) row->Init(quests[i].Get(), self.Get());
        co_yield CustomTimedWait::Seconds(0.1f);
    }
}

void DailyQuestsUI::HandleCloseButton() {
    UIElement::Close();
    DeInit();
}

void DailyQuestsUI::Hide(std::function<void()> onComplete, bool instant) {
    DeInit();
    UIElement::Hide(std::move(onComplete), instant);
}

// Swaps the buttons at once but leaves the background and the rows in place until the shrinking
// ends, so they do not vanish ahead of the panel. A second call while it shrinks replaces the
// running tween with a new one.
void DailyQuestsUI::DeInit() {
    ShowButton(closeButton, false);
    ShowButton(openButton, true);
    Engine::GameObject* p = panel.Get();
    if (!p) return;
    Engine::Tweens::Kill(p->transform());
    Engine::Tweens::Scale(p->transform(), 0.0f, 0.5f)
        .SetEase(Engine::Ease::InBack)
        .OnComplete([self = Engine::Ref<DailyQuestsUI>(this)] {
            // The tween may complete after the panel's destruction, hence the reference in the
            // capture instead of a bare this.
            if (!self) return;
            if (Engine::Image* background = self->backgroundImage.Get())
                background->gameObject()->SetActive(false);
            if (Engine::GameObject* p = self->panel.Get()) {
                // Leaves the scale at exactly zero, the value from which the next Open grows the
                // panel.
                p->transform()->localScale = {0, 0, 0};
                p->SetActive(false);
            }
            for (const Engine::Ref<DailyQuestItemUI>& row : self->dailyQuestItems)
                if (DailyQuestItemUI* r = row.Get()) r->Deinit();
        });
}

void DailyQuestsUI::ShowBadge(bool shown) {
    if (Engine::GameObject* badge = completedQuestImage.Get()) badge->SetActive(shown);
}

bool DailyQuestsUI::IsBadgeShown() const {
    const Engine::GameObject* badge = completedQuestImage.Get();
    return badge && badge->activeSelf();
}

// A completion can only switch the badge on; switching it off is left to the claim handler.
void DailyQuestsUI::HandleDailyQuestCompleted() {
    if (AnyQuestReadyToClaim()) ShowBadge(true);
}

// Asks again instead of just hiding the badge: with two completed quests, claiming one leaves it
// shown for the other.
void DailyQuestsUI::HandleQuestClaimed() {
    ShowBadge(AnyQuestReadyToClaim());
}

void DailyQuestsUI::OnDestroy() {
    DailyQuestBase::OnQuestCompleted.Unsubscribe(completedSubscription_);
    DailyQuestBase::OnQuestClaimed.Unsubscribe(claimedSubscription_);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<DailyQuestsUI>("DailyQuestsUI")
                                .Inherits<UIElement>()
                                .Field("backgroundImage", &DailyQuestsUI::backgroundImage)
                                .Field("closeButton", &DailyQuestsUI::closeButton)
                                .Field("openButton", &DailyQuestsUI::openButton)
                                .Field("dailyQuestItems", &DailyQuestsUI::dailyQuestItems)
                                .Field("panel", &DailyQuestsUI::panel)
                                .Field("remainingTimeText", &DailyQuestsUI::remainingTimeText)
                                .Field("completedQuestImage", &DailyQuestsUI::completedQuestImage);
}

} // namespace Ostrel
