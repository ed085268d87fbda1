/*
 * Shows one currency offer in a shop cell and carries out the exchange when its button is pressed.
 * Init stores the offer and the callback and starts the Show routine, which marks the offer
 * active, waits a frame and fills the labels through Refresh. A press goes through
 * HandleGetButton, which either completes the purchase or calls the callback. The offer held in
 * offerData_ is what all these steps share; until Init has set it, presses and shop openings do
 * nothing.
 */
#include "Shop/HardToSoftCurrencyItemUI.h"

#include "Analytics/GameAnalytics.h"
#include "Currency/CurrencyManager.h"
#include "Shop/ShopUI.h"
#include "Utils/Helpers.h"
#include "Utils/RoutineManager.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace Ostrel::Shop {

using CurrencySystem::CurrencyManager;

void HardToSoftCurrencyItemUI::Awake() {
    // Read before any Refresh, which may overwrite the label's colour with red.
    if (Engine::TextLabel* price = priceText.Get()) priceTextDefaultColor = price->color;
    // One listener for the cell's life: it decides at the press, from the balance of that moment.
    if (Engine::Button* button = getButton.Get())
        button->onClick.Subscribe(this, [this] { HandleGetButton(); });
}

void HardToSoftCurrencyItemUI::Start() {
    if (ShopUI* shop = ShopUI::Instance())
        shop->OnShopEnabled.Subscribe(this, [this](bool enabled) { HandleOnShopEnabled(enabled); });
}

bool HardToSoftCurrencyItemUI::IsAbleToBuy() const {
    const HardToSoftCurrencyShopItemSO* offer = offerData_.Get();
    const CurrencyManager* currencies = CurrencyManager::Instance();
    // A balance equal to the price is enough: 50 buys an offer that costs 50.
    return offer && currencies && offer->HardCurrencyPrice <= currencies->GetHardCurrencyBalance();
}

void HardToSoftCurrencyItemUI::Init(HardToSoftCurrencyShopItemSO* record,
                                    std::function<void()> onHardCurrencyNotEnough) {
    Engine::Button* button = getButton.Get();
    // The return leaves the earlier offer and callback in place.
    if (button && !button->interactable) return;
    offerData_ = Engine::Ref<HardToSoftCurrencyShopItemSO>(record);
    notEnough_ = std::move(onHardCurrencyNotEnough);
    // The routine may run in the pool of RoutineManager rather than on this cell, so it gets a Ref
    // that it can test instead of a bare this.
    Engine::Routine show = Show(Engine::Ref<HardToSoftCurrencyItemUI>(this));
    if (RoutineManager* routines = RoutineManager::Instance())
        routines->StartRoutineInPool(std::move(show));
    else
        StartCoroutine(std::move(show));
}

Engine::Routine HardToSoftCurrencyItemUI::Show(Engine::Ref<HardToSoftCurrencyItemUI> self) {
    if (!self) co_return;
    // The active flag is stored before the wait, so it is set even if the cell is gone a frame
    // later.
    if (HardToSoftCurrencyShopItemSO* offer = self->offerData_.Get()) offer->SetIsActive(true);
    co_yield nullptr;
    // Tested again because the cell may have been destroyed during the yield.
    if (self) self->Refresh();
}

void HardToSoftCurrencyItemUI::Refresh() {
    const HardToSoftCurrencyShopItemSO* offer = offerData_.Get();
    if (!offer) return;
    if (Engine::TextLabel* price = priceText.Get()) {
        price->text = std::to_string(offer->HardCurrencyPrice);
        // The colour reflects the balance at this refresh only; a later change of balance does not
        // repaint it.
        price->color = IsAbleToBuy() ? priceTextDefaultColor : kNotEnoughColor;
    }
    if (Engine::Image* icon = iconImage.Get()) icon->sprite = offer->Icon;
    if (Engine::TextLabel* reward = rewardAmountText.Get())
        reward->text = Helpers::FormatPrice(offer->SoftCurrencyReward);
    // The flag belongs to the cell, not to the offer: a second Init with another offer sends no
    // new "offer_visible".
    if (isFirstTimeInit) SendEvents("offer_visible");
    isFirstTimeInit = false;
}

void HardToSoftCurrencyItemUI::HandleGetButton() {
    if (!offerData_) return;
    if (IsAbleToBuy())
        HandleOnPurchaseSuccess();
    else if (notEnough_)
        notEnough_();
}

void HardToSoftCurrencyItemUI::HandleOnPurchaseSuccess() {
    HardToSoftCurrencyShopItemSO* offer = offerData_.Get();
    CurrencyManager* currencies = CurrencyManager::Instance();
    if (!offer || !currencies) return;
    // The price leaves first: no soft currency is ever handed out for hard currency that was not there.
    currencies->RemoveHardCurrency(offer->HardCurrencyPrice);
    currencies->AddSoftCurrency(offer->SoftCurrencyReward);
    offer->OnPurchaseSuccess();
}

void HardToSoftCurrencyItemUI::HandleOnShopEnabled(bool enabled) {
    if (enabled && offerData_) SendEvents("offer_open");
}

void HardToSoftCurrencyItemUI::SendEvents(const char* kind) const {
    const HardToSoftCurrencyShopItemSO* offer = offerData_.Get();
    if (!offer) return;
    using Analytics::GameAnalytics;
    // Each kind is sent as two events, one with the product's ID and one with its record name.
    GameAnalytics::AddProgressionEvent(Engine::GAProgressionStatus::Complete, kind, "product_id",
                                       offer->ProductID);
    GameAnalytics::AddProgressionEvent(Engine::GAProgressionStatus::Complete, kind, "product_name",
                                       offer->name);
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<HardToSoftCurrencyItemUI>("HardToSoftCurrencyItemUI")
        .Field("getButton", &HardToSoftCurrencyItemUI::getButton)
        .Field("priceText", &HardToSoftCurrencyItemUI::priceText)
        .Field("rewardAmountText", &HardToSoftCurrencyItemUI::rewardAmountText)
        .Field("iconImage", &HardToSoftCurrencyItemUI::iconImage);
}

} // namespace Ostrel::Shop
