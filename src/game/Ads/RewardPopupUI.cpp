/*
 * Runs a reward popup from opening to closing. Init wires the buttons to the caller's handlers,
 * ShowPopup turns the canvas on and grows the content from nothing, and HidePopup shrinks it and
 * turns the canvas off when the tween ends. isPopupActivated spans that whole time, shrinking
 * included, and guards against showing twice. A popup that can be declined also holds the panel
 * pause while it is up, and the pause is released as hiding begins or when the component is
 * disabled.
 */
#include "Ads/RewardPopupUI.h"

#include "Ads/AdsManager.h"
#include "Ads/HardCurrencyPrice.h"
#include "UI/PanelPause.h"

#include "engine/content/TypeRegistry.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace Ostrel::Ads::AdRewards {

void RewardPopupUI::Start() {
    if (Engine::Button* video = GetWithVideoButton.Get())
        getWithVideoButtonImage = Engine::Ref<Engine::Image>(video->GetComponent<Engine::Image>());
    Close();
}

void RewardPopupUI::SetWatchButtonSprite(const std::string& sprite) {
    // Before the popup's first frame the image is not taken yet: take it now.
    if (!getWithVideoButtonImage)
        if (Engine::Button* video = GetWithVideoButton.Get())
            getWithVideoButtonImage = Engine::Ref<Engine::Image>(video->GetComponent<Engine::Image>());
    if (Engine::Image* image = getWithVideoButtonImage.Get()) image->sprite = sprite;
}

void RewardPopupUI::OnDisable() {
    // Covers a popup that is switched off without HidePopup, which would otherwise leave its pause
    // held.
    PanelPause::Release(this);
}

void RewardPopupUI::Init(std::function<void()> onVideo, std::function<void()> onHardCurrency,
                         std::function<void()> onDecline) {
    auto bind = [this](Engine::Button* button, std::function<void()> handler) {
        if (!button) return;
        // Clearing first lets the same popup be set up again for another offer without the
        // previous handlers firing as well. It removes every click handler on the button, and an
        // empty handler leaves the button without a reaction.
        button->onClick.Clear();
        if (handler) button->onClick.Subscribe(this, std::move(handler));
    };
    bind(GetWithVideoButton.Get(), std::move(onVideo));
    bind(GetWithHCButton.Get(), std::move(onHardCurrency));
    bind(DeclineButton.Get(), std::move(onDecline));
}

void RewardPopupUI::SetHardCurrencyPrice(int price) {
    // Kept as well as drawn, because ShowPopup draws the price again from this field.
    HardCurrencyPrice = price;
    RefreshPriceText();
}

void RewardPopupUI::RefreshPriceText() {
    ShowHardCurrencyPrice(hardCurrencyPriceText.Get(), HardCurrencyPrice);
}

void RewardPopupUI::SetPriceTextColor(Engine::Color color) {
    if (Engine::TextLabel* label = hardCurrencyPriceText.Get()) label->color = color;
}

// Takes a snapshot of readiness: the button does not follow later changes until this is called
// again. Without an ads manager it is disabled.
void RewardPopupUI::ValidateRewardedVideo() {
    AdsManager* ads = AdsManager::Instance();
    if (Engine::Button* video = GetWithVideoButton.Get())
        video->interactable = ads && ads->IsRewardedVideoReady();
}

void RewardPopupUI::ShowPopup() {
    Open();
    // The validation guards the unchecked use of the canvas and content below, so it must stay
    // ahead of them.
    if (isPopupActivated || !ValidatePopup()) return;
    // A popup without a decline button does not pause, since the player has no button there to
    // dismiss it.
    if (DeclineButton) PanelPause::Hold(this);
    popupCanvas->SetActive(true);
    isPopupActivated = true;
    Engine::Transform* content = popupContentTransform.Get();
    // A tween still running on the content would fight the new one over the scale, so it is
    // stopped before the scale is reset to zero.
    Engine::Tweens::Kill(content);
    content->localScale = {0, 0, 0};
    Engine::Tweens::Scale(content, 1.0f, kShowSeconds);
    ValidateRewardedVideo();
    RefreshPriceText();
}

void RewardPopupUI::HidePopup(std::function<void()> onComplete) {
    // Released ahead of the early returns, so the pause ends even if the popup is not up. It also
    // runs for popups that never took a hold.
    PanelPause::Release(this);
    if (!isPopupActivated) return;
    if (!ValidatePopup()) {
        // With part of the popup missing there is nothing to animate, so the canvas goes off at
        // once.
        if (Engine::GameObject* canvas = popupCanvas.Get()) canvas->SetActive(false);
        isPopupActivated = false;
        return;
    }
    Engine::Transform* content = popupContentTransform.Get();
    Engine::Tweens::Kill(content);
    // The tween can outlive the component, so the callback holds a checked reference instead of a
    // bare this.
    Engine::Ref<RewardPopupUI> self(this);
    Engine::Tweens::Scale(content, 0.0f, kHideSeconds).OnComplete([self, onComplete = std::move(onComplete)] {
        if (!self) return;
        self->Close();
        if (Engine::GameObject* canvas = self->popupCanvas.Get()) canvas->SetActive(false);
        // Cleared before onComplete runs, so a callback that calls ShowPopup on this popup is not
        // turned away by the guard.
        self->isPopupActivated = false;
        if (onComplete) onComplete();
    });
}

void MoneyRewardPopupUI::SetRewardText(int amount) {
    // An amount of 250 is shown as +$250, without digit grouping.
    if (Engine::TextLabel* label = moneyRewardText.Get()) label->text = "+$" + std::to_string(amount);
}

namespace {
const auto g_popup = Engine::TypeRegistry::Component<RewardPopupUI>("RewardPopupUI")
                         .Inherits<UIElement>()
                         .Field("popupCanvas", &RewardPopupUI::popupCanvas)
                         .Field("popupContentTransform", &RewardPopupUI::popupContentTransform)
                         .Field("hardCurrencyPriceText", &RewardPopupUI::hardCurrencyPriceText)
                         .Field("GetWithVideoButton", &RewardPopupUI::GetWithVideoButton)
                         .Field("GetWithHCButton", &RewardPopupUI::GetWithHCButton)
                         .Field("DeclineButton", &RewardPopupUI::DeclineButton);
const auto g_money = Engine::TypeRegistry::Component<MoneyRewardPopupUI>("MoneyRewardPopupUI")
                         .Inherits<RewardPopupUI>()
                         .Field("moneyRewardText", &MoneyRewardPopupUI::moneyRewardText);
const auto g_hoverboard = Engine::TypeRegistry::Component<HoverboardRewardPopupUI>("HoverboardRewardPopupUI")
                              .Inherits<RewardPopupUI>();
const auto g_mining =
    Engine::TypeRegistry::Component<MiningRewardPopupUI>("MiningRewardPopupUI").Inherits<RewardPopupUI>();
} // namespace

} // namespace Ostrel::Ads::AdRewards
