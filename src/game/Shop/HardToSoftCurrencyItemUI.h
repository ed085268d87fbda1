#pragma once
// HardToSoftCurrencyItemUI: one offer cell of the shop: price, reward and icon. An affordable price shows in
// its authored colour, one the player cannot pay in red. A press checks the balance at that moment: with
// enough hard currency it takes the price first and then adds the soft reward; without, it calls the
// not-enough callback (the shop scrolls to its bottom). The cell reports "offer_visible" once, at its
// first display, and "offer_open" each time the shop is shown.
#include "Shop/HardToSoftCurrencyShopItemSO.h"

#include "engine/async/Routine.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <functional>

namespace Engine {
class Button;
class Image;
class TextLabel;
} // namespace Engine

namespace Ostrel::Shop {

class HardToSoftCurrencyItemUI : public Engine::Component {
public:
    static constexpr Engine::Color kNotEnoughColor{1, 0, 0, 1};

    // Editor-set.
    Engine::Ref<Engine::Button> getButton;
    Engine::Ref<Engine::TextLabel> priceText;
    Engine::Ref<Engine::TextLabel> rewardAmountText;
    Engine::Ref<Engine::Image> iconImage;

    HardToSoftCurrencyItemUI() { SetReceivesUpdates(false); }

    HardToSoftCurrencyShopItemSO* OfferData() const { return offerData_.Get(); }
    bool IsAbleToBuy() const;
    // Shows the offer one frame later (through the routine scheduler); ignored while the button is not
    // interactable.
    void Init(HardToSoftCurrencyShopItemSO* record, std::function<void()> onHardCurrencyNotEnough);
    // The press: exchange when affordable now, else the not-enough callback.
    void HandleGetButton();

    void Awake() override;
    void Start() override;

private:
    static Engine::Routine Show(Engine::Ref<HardToSoftCurrencyItemUI> self);
    void Refresh();
    void SendEvents(const char* kind) const;
    void HandleOnShopEnabled(bool enabled);
    void HandleOnPurchaseSuccess();

    Engine::Color priceTextDefaultColor{1, 1, 1, 1};
    Engine::Ref<HardToSoftCurrencyShopItemSO> offerData_;
    std::function<void()> notEnough_;
    bool isFirstTimeInit = true;
};

} // namespace Ostrel::Shop
