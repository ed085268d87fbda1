/*
 * Runs the level-up offer as a small state machine over a queue of completions. Init queues a
 * completion, ShowNext moves the front one into current and opens the panel, and a button press
 * leads to HideLevelUpPanel, which either pays the plain prize or starts the video. showing stays
 * true from opening until the prize is settled, the video included, and that is what keeps later
 * completions waiting. awaitingVideo marks the stretch in which the reward's outcome events belong
 * to this panel.
 */
#include "Ads/LevelUpPanel.h"

#include "Ads/AdsManager.h"
#include "Ads/LevelUpAdReward.h"
#include "Camera/CameraFocus.h"
#include "Camera/CameraManager.h"
#include "Currency/CurrencyManager.h"
#include "UI/StyleSelectionPanel.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

#include <string>

namespace Ostrel::Ads::AdRewards {
namespace {

// Queued camera visits start only while the camera focus allows them.
void SetCameraVisits(bool enabled) {
    CameraManager* cameras = CameraManager::Instance();
    if (CameraFocus* focus = cameras ? cameras->GetCameraFocus() : nullptr) focus->isFocusEnabled = enabled;
}

// A shown style choice comes first: opening over it would hide it, and it does not come back by itself.
bool StyleChoiceShown() {
    StyleSelectionPanel* styles = StyleSelectionPanel::Instance();
    return styles && styles->IsVisible();
}

void PaySoftCurrency(int amount) {
    if (CurrencySystem::CurrencyManager* currency = CurrencySystem::CurrencyManager::Instance())
        currency->AddSoftCurrency(amount);
}

} // namespace

void LevelUpPanel::Awake() {
    levelUpAdReward = Engine::Ref<LevelUpAdReward>(GetComponent<LevelUpAdReward>());
    if (Engine::Button* button = acceptRewardedAdButton.Get())
        button->onClick.Subscribe(this, [this] { HandleAcceptRewardedAdButton(); });
    if (Engine::Button* button = hidePanelButton.Get())
        button->onClick.Subscribe(this, [this] { HandleHidePanelButton(); });
    if (LevelUpAdReward* reward = levelUpAdReward.Get()) {
        // The reward component pays the doubled prize itself; these handlers just move the panel
        // on or bring the offer back.
        reward->OnRewardGranted().Subscribe(this, [this] { OnVideoGranted(); });
        reward->OnRewardFailed().Subscribe(this, [this] { OnVideoFailed(); });
    }
    if (Engine::GameObject* parent = panelParent.Get()) parent->SetActive(false);
    // A completion held back by the style choice has nothing else to wake it, so the closing of
    // another panel retries the queue. The panel's own close is skipped, because HideLevelUpPanel
    // has yet to settle the prize at that point.
    UIElement::OnUIElementClosed.Subscribe(this, [this](UIElement* closed) {
        if (closed != this && !showing) ShowNext();
    });
}

void LevelUpPanel::Init(int Level, int LevelPrize) {
    queued.push_back({Level, LevelPrize});
    // While a completion is showing, the new one just stays queued; ShowNext picks it up once the
    // current prize is settled.
    if (!showing) ShowNext();
}

void LevelUpPanel::ShowNext() {
    if (queued.empty() || StyleChoiceShown()) return;
    // Copied out before pop_front destroys the queue's element; current must also outlive the
    // panel's closing, since the payment and a repeated offer read it.
    current = queued.front();
    queued.pop_front();
    Show(current);
}

void LevelUpPanel::Show(const Completion& completion) {
    showing = true;
    Open();
    if (Engine::TextLabel* label = newLevelText.Get()) label->text = std::to_string(completion.level);
    if (Engine::TextLabel* label = rewardAmountText.Get()) label->text = std::to_string(completion.prize);
}

void LevelUpPanel::Open(std::function<void()> onComplete, bool instant) {
    UIElement::Open(std::move(onComplete), instant);
    if (Engine::GameObject* parent = panelParent.Get(); parent && !parent->activeSelf())
        parent->SetActive(true);
    // Lifted again in HideLevelUpPanel, before the video or the next completion starts.
    SetCameraVisits(false);
}

void LevelUpPanel::Hide(std::function<void()> onComplete, bool instant) {
    UIElement::Hide(std::move(onComplete), instant);
    if (Engine::GameObject* parent = panelParent.Get(); parent && parent->activeSelf())
        parent->SetActive(false);
}

void LevelUpPanel::HandleHidePanelButton() {
    // Both buttons share this guard: a second press after the prize is settled, or during the
    // video, would otherwise pay the same completion twice.
    if (!showing || awaitingVideo) return;
    Close();
    HideLevelUpPanel(false);
}

void LevelUpPanel::HandleAcceptRewardedAdButton() {
    if (!showing || awaitingVideo) return;
    Close();
    HideLevelUpPanel(true);
}

void LevelUpPanel::HideLevelUpPanel(bool acceptedRewardedAd) {
    if (Engine::GameObject* parent = panelParent.Get(); parent && parent->activeSelf())
        parent->SetActive(false);
    const int prize = current.prize;
    SetCameraVisits(true);
    AdsManager* ads = AdsManager::Instance();
    LevelUpAdReward* reward = levelUpAdReward.Get();
    // If the reward component, the ads manager or a ready video is missing, an accepted offer
    // falls through to the plain prize below.
    if (acceptedRewardedAd && reward && ads && ads->IsRewardedVideoReady()) {
        // A prize of 150 becomes 300 here, while current.prize stays 150, so an offer repeated
        // after a failed video does not double twice.
        reward->rewardAmount = 2 * prize;
        // Set before the request, so an outcome reported during the call is not dropped by the
        // guards in OnVideoGranted and OnVideoFailed.
        awaitingVideo = true;
        ads->AcceptRewardedVideoAd(reward);
        return; // paid (or offered again) when the video reports
    }
    PaySoftCurrency(prize);
    // Cleared after the payment, so a completion arriving while the money is added is queued and
    // then opened by ShowNext.
    showing = false;
    ShowNext();
}

void LevelUpPanel::OnVideoGranted() {
    if (!awaitingVideo) return;
    awaitingVideo = false;
    showing = false;
    ShowNext();
}

void LevelUpPanel::OnVideoFailed() {
    // showing is left true on failure: the same completion is still unpaid and goes back on screen
    // ahead of the queue.
    if (!awaitingVideo) return;
    awaitingVideo = false;
    Show(current);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<LevelUpPanel>("LevelUpPanel")
                                .Inherits<UIElement>()
                                .Field("rewardAmountText", &LevelUpPanel::rewardAmountText)
                                .Field("newLevelText", &LevelUpPanel::newLevelText)
                                .Field("panelParent", &LevelUpPanel::panelParent)
                                .Field("acceptRewardedAdButton", &LevelUpPanel::acceptRewardedAdButton)
                                .Field("hidePanelButton", &LevelUpPanel::hidePanelButton);
}

} // namespace Ostrel::Ads::AdRewards
