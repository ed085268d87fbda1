/*
 * Drives the popup's two ways to claim: a click hides the popup, then either goes on to the base
 * class's video handling or tries to pay hard currency and raises the granted event. Init and
 * DeInit attach and detach the click handlers, while ShowPopup and HidePopup scale the parent
 * transform. IsPopupActive gates both, so repeated calls do nothing. The price must be set before
 * a hard-currency click, since the click charges the stored value.
 */
#include "Ads/AdRewardWorldPopup.h"

#include "Ads/HardCurrencyPrice.h"
#include "Utils/Logger.h"

#include "engine/content/TypeRegistry.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/WorldSpaceFollower.h"

namespace Ostrel::Ads::AdRewards {

void AdRewardWorldPopup::Init() {
    DeInit(); // no second handler after repeated calls
    if (Engine::Button* button = getWithVideoButton.Get())
        videoSubscription = button->onClick.Subscribe(this, [this] { OnGetWithVideoButtonClick(); });
    if (Engine::Button* button = getWithHCButton.Get())
        hardCurrencySubscription = button->onClick.Subscribe(this, [this] { OnGetWithHCButtonClick(); });
}

void AdRewardWorldPopup::DeInit() {
    if (Engine::Button* button = getWithVideoButton.Get()) button->onClick.Unsubscribe(videoSubscription);
    if (Engine::Button* button = getWithHCButton.Get()) button->onClick.Unsubscribe(hardCurrencySubscription);
    videoSubscription = hardCurrencySubscription = 0;
}

void AdRewardWorldPopup::ShowPopup() {
    if (IsPopupActive) return;
    Engine::Transform* parent = popupParent.Get();
    if (!parent) {
        Logging::Logger::Log("Can't Show popup! Popup parent is not assigned.", Logging::LogLevel::Warning);
        return;
    }
    // A hide tween may still be shrinking this transform; left running, it would compete with the
    // new one over the scale. Growth then starts from zero and ends at 0.85, not at 1.
    Engine::Tweens::Kill(parent);
    parent->localScale = {0, 0, 0};
    Engine::Tweens::Scale(parent, kShownScale, kTweenSeconds).SetEase(Engine::Ease::InOutBounce);
    IsPopupActive = true;
}

void AdRewardWorldPopup::HidePopup(std::function<void()> onComplete) {
    // When there is nothing to hide, onComplete is dropped without being called.
    if (!IsPopupActive) return;
    Engine::Transform* parent = popupParent.Get();
    if (!parent) {
        Logging::Logger::Log(
            "Can't hide popup, onComplete action is not invoked! Popup parent is not assigned.",
            Logging::LogLevel::Warning);
        return;
    }
    // Cleared when the shrinking starts, not when it ends, so ShowPopup can reopen the popup
    // during the 0.2 seconds of the tween.
    IsPopupActive = false;
    Engine::Tweens::Kill(parent);
    parent->localScale = {kShownScale, kShownScale, kShownScale};
    Engine::Tween tween =
        Engine::Tweens::Scale(parent, 0.0f, kTweenSeconds).SetEase(Engine::Ease::InOutBounce);
    if (onComplete) tween.OnComplete(std::move(onComplete));
}

void AdRewardWorldPopup::SetTargetWorldObject(Engine::Transform* target) {
    if (Engine::WorldSpaceFollower* follower = worldObjectFollower.Get()) follower->SetTarget(target);
}

void AdRewardWorldPopup::SetHardCurrencyPrice(int price) {
    hardCurrencyPrice = price;
    ShowHardCurrencyPrice(hardCurrencyPriceText.Get(), price);
}

void AdRewardWorldPopup::OnGetWithVideoButtonClick() {
    HidePopup();
    AdReward::OnGetWithVideoButtonClick();
}

void AdRewardWorldPopup::OnGetWithHCButtonClick() {
    HidePopup();
    // The popup is closing whether or not the balance suffices: with a price of 20 and a balance
    // of 15, no reward is raised and the shop is opened instead, if there is one.
    if (PayHardCurrencyOrOpenShop(hardCurrencyPrice)) OnRewardGranted().Raise();
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<AdRewardWorldPopup>("AdRewardWorldPopup")
                                .Inherits<AdReward>()
                                .Field("popupParent", &AdRewardWorldPopup::popupParent)
                                .Field("worldObjectFollower", &AdRewardWorldPopup::worldObjectFollower)
                                .Field("getWithVideoButton", &AdRewardWorldPopup::getWithVideoButton)
                                .Field("getWithHCButton", &AdRewardWorldPopup::getWithHCButton)
                                .Field("hardCurrencyPriceText", &AdRewardWorldPopup::hardCurrencyPriceText);
}

} // namespace Ostrel::Ads::AdRewards
