/*
 * Keeps the HUD's money and level displays current and decides which panel is on show. Currency
 * and level values arrive through events, after a first reading taken once each manager exists.
 * Panels announce themselves through the UIElement events: opening one hides those already listed
 * and puts it at the back of activePanels, and closing one reopens the panel then at the back.
 * Subscriptions made at start-up are kept as members, so OnDestroy can undo them.
 */
#include "UI/UIManager.h"

#include "Currency/CurrencyManager.h"
#include "Level/LevelManager.h"
#include "Room/IStyleSelectionQueue.h"
#include "Shop/ShopUI.h"
#include "UI/UIElement.h"
#include "Utils/Helpers.h"

#include "engine/async/Async.h"
#include "engine/content/SceneManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/services/Haptics.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiTweens.h"

#include <algorithm>
#include <string>

namespace Ostrel {

namespace {
using CurrencySystem::CurrencyManager;
using LevelSystem::LevelManager;
} // namespace

void UIManager::Awake() {
    // A duplicate makes no subscriptions; the flag tells OnDestroy that there is nothing to undo.
    if (!instance_.Claim(this)) {
        isDuplicate_ = true;
        return;
    }
    LevelSystem::ILevelHud::SetInstance(this);
    Initialize();
}

// The currency and panel events belong to their classes, so they can be subscribed to before any
// instance exists. The level events are reached through the manager, so that subscription is left
// to HandleLevelManager. Both waiting tasks are started without being awaited.
void UIManager::Initialize() {
    HandleCurrencyManager().Forget();

    softCurrencySubscription_ = CurrencyManager::OnSoftCurrencyChanged.Subscribe(
        this, [this](int balance) { UpdateMoneyText(balance); });
    hardCurrencySubscription_ = CurrencyManager::OnHardCurrencyChanged.Subscribe(
        this, [this](int balance) { UpdateHardCurrencyText(balance); });

    openedSubscription_ = UIElement::OnUIElementOpened.Subscribe(
        this, [this](UIElement* e) { UIElement_OnUIElementOpened(e); });
    hiddenSubscription_ = UIElement::OnUIElementHidden.Subscribe(
        this, [this](UIElement* e) { UIElement_OnUIElementHidden(e); });
    closedSubscription_ = UIElement::OnUIElementClosed.Subscribe(
        this, [this](UIElement* e) { UIElement_OnUIElementClosed(e); });

    // The two shop buttons open the shop: at its top, or scrolled to its bottom.
    if (Engine::Button* b = softCurrencyButton.Get())
        b->onClick.Subscribe(this, [] {
            // The shop is looked up at each click, so it need not exist when the HUD starts;
            // without one the click does nothing.
            if (Shop::ShopUI* shop = Shop::ShopUI::Instance()) shop->Open();
        });
    if (Engine::Button* b = hardCurrencyButton.Get())
        b->onClick.Subscribe(this, [] {
            if (Shop::ShopUI* shop = Shop::ShopUI::Instance()) shop->EnableShopMoveToBottom();
        });

    HandleLevelManager().Forget();
}

// Waits for the currency manager and then shows both balances, since the change events only report
// later changes.
Engine::Task<void> UIManager::HandleCurrencyManager() {
    const double deadline = Engine::Time::GameTimeAsDouble() + kManagerWaitSeconds;
    // The wait ends either when the manager exists or at the deadline, so the instance is read
    // again afterwards; null then means that time ran out.
    co_await Engine::Async::WaitUntil(
        [deadline] { return CurrencyManager::Instance() || Engine::Time::GameTimeAsDouble() >= deadline; });
    CurrencyManager* currency = CurrencyManager::Instance();
    if (!currency) throw Engine::TimeoutException();
    UpdateMoneyText(currency->GetSoftCurrencyBalance());
    UpdateHardCurrencyText(currency->GetHardCurrencyBalance());
}

Engine::Task<void> UIManager::HandleLevelManager() {
    const double deadline = Engine::Time::GameTimeAsDouble() + kManagerWaitSeconds;
    co_await Engine::Async::WaitUntil(
        [deadline] { return LevelManager::Instance() || Engine::Time::GameTimeAsDouble() >= deadline; });
    LevelManager* levels = LevelManager::Instance();
    if (!levels) throw Engine::TimeoutException();
    // Subscribing comes before the first display, and both happen without a further wait, so no
    // change can fall between them unseen.
    levelSubscription_ = levels->OnLevelUpdated.Subscribe(this, [this] { LevelManager_OnLevelUpdated(); });
    experienceSubscription_ =
        levels->OnExperienceUpdated.Subscribe(this, [this] { LevelManager_OnExperienceUpdated(); });
    ShowLevelFromManager();
}

void UIManager::OnDestroy() {
    // A duplicate must not go on: it holds no subscriptions and does not own the instance slot.
    if (isDuplicate_) return;
    if (LevelManager* levels = LevelManager::Instance()) {
        // These two are still empty if the level manager never appeared in time or the wait had
        // not ended, hence the tests.
        if (levelSubscription_) levels->OnLevelUpdated.Unsubscribe(levelSubscription_);
        if (experienceSubscription_) levels->OnExperienceUpdated.Unsubscribe(experienceSubscription_);
    }
    if (CurrencyManager::Instance()) {
        CurrencyManager::OnSoftCurrencyChanged.Unsubscribe(softCurrencySubscription_);
        CurrencyManager::OnHardCurrencyChanged.Unsubscribe(hardCurrencySubscription_);
    }
    UIElement::OnUIElementOpened.Unsubscribe(openedSubscription_);
    UIElement::OnUIElementHidden.Unsubscribe(hiddenSubscription_);
    UIElement::OnUIElementClosed.Unsubscribe(closedSubscription_);
    instance_.Release(this);
}

// ---- HUD ----

void UIManager::LevelManager_OnLevelUpdated() {
    ShowLevelFromManager();
}
void UIManager::LevelManager_OnExperienceUpdated() {
    ShowLevelFromManager();
}

// Both level events come here and reread all three numbers, so the level, the ratio text and the
// bar are drawn from the same moment.
void UIManager::ShowLevelFromManager() {
    if (LevelManager* levels = LevelManager::Instance())
        UpdateLevelArea(levels->GetCurrentLevel(), levels->GetTotalExperience(),
                        levels->GetExpThresholdForNextLevel());
}

// Draws the level, the ratio and the bar. With experience 30 of 120 the text is "30/120" and the
// bar goes to 0.25. At the top level, say 10 of 10, 10 < 10 is false, so the text becomes "MAX"
// and the bar is full.
void UIManager::UpdateLevelArea(int level, int experience, int requiredExperience) {
    if (Engine::TextLabel* label = levelText.Get()) label->text = std::to_string(level);

    const LevelManager* levels = LevelManager::Instance();
    // Without a level manager there is no maximum to compare with, and the given numbers are shown
    // as they are.
    const bool belowMax = !levels || level < levels->GetMaxLevelCount();
    float fill = 1.0f;
    if (belowMax) {
        if (Engine::TextLabel* label = expRatioText.Get())
            label->text = std::to_string(experience) + "/" + std::to_string(requiredExperience);
        // A threshold of 0 would divide by zero: the bar is then full.
        fill = requiredExperience > 0
                   ? static_cast<float>(experience) / static_cast<float>(requiredExperience)
                   : 1.0f;
    } else if (Engine::TextLabel* label = expRatioText.Get()) {
        label->text = "MAX";
    }

    if (Engine::Image* bar = levelProgressBarImage.Get()) {
        // A newer level area replaces a fill still on its way.
        Engine::Tweens::Kill(bar);
        Engine::Tweens::FillAmount(bar, fill, kLevelBarTweenSeconds);
    }
}

// The field holds a plain UIElement; the level-up interface is found by a component lookup on it.
// Callers must expect null when the field is unset or the panel lacks that interface.
LevelSystem::ILevelUpPanel* UIManager::LevelUpPanel() const {
    UIElement* panel = levelUpPanel.Get();
    return panel ? panel->GetComponent<LevelSystem::ILevelUpPanel>() : nullptr;
}

void UIManager::UpdateMoneyText(int amount) {
    if (Engine::TextLabel* label = moneyText.Get()) label->text = Helpers::FormatPrice(amount);
}

void UIManager::UpdateHardCurrencyText(int amount) {
    Engine::TextLabel* label = hardCurrencyText.Get();
    if (!label) {
        // The scene must wire this label; a missing one is reported rather than taken down with the change.
        Engine::Log::Error("UIManager: hardCurrencyText is not set.", this);
        return;
    }
    label->text = std::to_string(amount);
}

// ---- panel stack ----

void UIManager::UIElement_OnUIElementOpened(UIElement* element) {
    if (!element) return;
    // A panel brought back by the closing handler raises the opened event again while still
    // listed. It must neither be added twice nor hide anything, so it stops here.
    if (std::find(activePanels.begin(), activePanels.end(), element) != activePanels.end()) return;
    // Hiding raises only the hidden event, which leaves the list alone, so the loop may run over it as it is.
    for (size_t i = 0; i < activePanels.size(); ++i)
        if (UIElement* panel = activePanels[i].Get()) panel->Hide();
    // The back of the list is the top of the stack. With the style panel open, opening the shop
    // hides the style panel and leaves [style, shop].
    activePanels.emplace_back(element);
}

// A hidden panel stays listed; removing it here would leave nothing to reopen when the panel above
// it closes.
void UIManager::UIElement_OnUIElementHidden(UIElement* /*element*/) {}

void UIManager::UIElement_OnUIElementClosed(UIElement* element) {
    // The closed panel is removed before the new top is read; otherwise it would find itself at
    // the back and be opened again. From [style, shop], closing the shop leaves [style].
    if (auto it = std::find(activePanels.begin(), activePanels.end(), element);
        element && it != activePanels.end())
        activePanels.erase(it);
    if (activePanels.empty()) return;
    UIElement* last = activePanels.back().Get();
    if (!last) {
        activePanels.pop_back();
        return;
    }
    // A style selection panel that comes back to the top re-opens itself when it is ready.
    if (last->GetComponent<IStyleSelectionQueue>()) return;
    // Calls the panel's own override, so its opening animation and side effects run again, not
    // just the visible flag.
    last->Open();
}

void UIManager::OnRestartSceneButton() {
    Engine::Haptics::Medium();
    // Tweens are stopped before the load, so none is left working on objects that the single-mode
    // load removes.
    Engine::Tweens::KillAll();
    if (Engine::Scene* scene = Engine::SceneManager::GetActiveScene())
        Engine::SceneManager::LoadScene(scene->buildIndex, Engine::LoadSceneMode::Single);
}

namespace {
// The first key is spelt with a capital, unlike its member levelUpPanel; the string is the
// registered name, so the two must not be assumed equal.
const auto g_registration = Engine::TypeRegistry::Component<UIManager>("UIManager")
                                .Field("LevelUpPanel", &UIManager::levelUpPanel)
                                .Field("levelProgressBarImage", &UIManager::levelProgressBarImage)
                                .Field("levelText", &UIManager::levelText)
                                .Field("expRatioText", &UIManager::expRatioText)
                                .Field("moneyText", &UIManager::moneyText)
                                .Field("hardCurrencyText", &UIManager::hardCurrencyText)
                                .Field("softCurrencyButton", &UIManager::softCurrencyButton)
                                .Field("hardCurrencyButton", &UIManager::hardCurrencyButton);
}

} // namespace Ostrel
