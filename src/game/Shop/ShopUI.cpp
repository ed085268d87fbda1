/*
 * Opens and closes the shop panel and shows the open and close buttons' group in the opposite
 * state. Open, Hide and Close call the UIElement base first and then EnableShop, which switches
 * input, raises OnShopEnabled and fades the panel. One live instance is claimed in Awake; a
 * duplicate subscribes to nothing and skips the initial closing in Start.
 */
#include "Shop/ShopUI.h"

#include "engine/content/TypeRegistry.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTweens.h"

namespace Ostrel::Shop {

void ShopUI::Awake() {
    if (!instance_.Claim(this)) {
        isDuplicate_ = true;
        return;
    }
    if (Engine::Button* b = openButton.Get()) b->onClick.Subscribe(this, [this] { Open(); });
    if (Engine::Button* b = closeButton.Get()) b->onClick.Subscribe(this, [this] { Close(); });
    // Keeps the buttons hidden until Start closes the panel, which shows them.
    EnableButtons(false);
}

void ShopUI::Start() {
    if (!isDuplicate_) EnableShop(false, {}, true);
}

void ShopUI::OnDestroy() {
    // A duplicate never claimed the instance, so it must not release it.
    if (!isDuplicate_) instance_.Release(this);
}

bool ShopUI::IsEnabled() const {
    const Engine::CanvasGroup* group = panelCanvasGroup.Get();
    // EnableShop switches this flag before the fade, so the shop counts as enabled as soon as
    // opening begins.
    return group && group->interactable;
}

void ShopUI::EnableButtons(bool enable) {
    Engine::CanvasGroup* group = buttonsCanvasGroup.Get();
    if (!group) return;
    group->alpha = enable ? 1.0f : 0.0f;
    group->interactable = enable;
    group->blocksRaycasts = enable;
}

void ShopUI::EnableShop(bool enable, std::function<void()> onComplete, bool instant) {
    EnableButtons(!enable);
    Engine::CanvasGroup* group = panelCanvasGroup.Get();
    if (group) {
        group->interactable = enable;
        group->blocksRaycasts = enable;
    }
    // Listeners hear of the change before the fade starts, and also when there is no panel group.
    OnShopEnabled.Raise(enable);
    if (!group) {
        if (!instant && onComplete) onComplete();
        return;
    }
    // An earlier fade still running would go on changing alpha against the new state.
    Engine::Tweens::Kill(group);
    if (instant) {
        group->alpha = enable ? 1.0f : 0.0f;
        return;
    }
    // The fade starts from the opposite end, whatever alpha the killed one had reached.
    group->alpha = enable ? 0.0f : 1.0f;
    Engine::Tweens::Fade(group, enable ? 1.0f : 0.0f, panelFadeDuration)
        .OnComplete([onComplete = std::move(onComplete)] {
            if (onComplete) onComplete();
        });
}

void ShopUI::Open(std::function<void()> onComplete, bool instant) {
    // The base gets a copy first, since the move on the next line empties onComplete.
    UIElement::Open(onComplete, instant);
    EnableShop(true, std::move(onComplete), instant);
}

void ShopUI::Hide(std::function<void()> onComplete, bool instant) {
    UIElement::Hide(onComplete, instant);
    EnableShop(false, std::move(onComplete), instant);
}

void ShopUI::Close(std::function<void()> onComplete, bool instant) {
    UIElement::Close(onComplete, instant);
    EnableShop(false, {}, instant);
}

void ShopUI::EnableShopMoveToBottom(std::function<void()> onComplete) {
    // Scrolling waits for the end of the fade, by which time the shop may be destroyed, hence the
    // Ref.
    EnableShop(
        true,
        [self = Engine::Ref<ShopUI>(this), onComplete = std::move(onComplete)] {
            if (self) self->MoveToScrollRectBottom();
            if (onComplete) onComplete();
        },
        false);
}

void ShopUI::MoveToScrollRectBottom() {
    if (Engine::ScrollRect* scroll = _scrollRect.Get())
        Engine::Tweens::NormalizedPosition(scroll, {0, 0}, 0.35f);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<ShopUI>("ShopUI")
                                .Inherits<UIElement>()
                                .Field("openButton", &ShopUI::openButton)
                                .Field("closeButton", &ShopUI::closeButton)
                                .Field("panelCanvasGroup", &ShopUI::panelCanvasGroup)
                                .Field("buttonsCanvasGroup", &ShopUI::buttonsCanvasGroup)
                                .Field("panelFadeDuration", &ShopUI::panelFadeDuration)
                                .Field("_scrollRect", &ShopUI::_scrollRect);
}

} // namespace Ostrel::Shop
