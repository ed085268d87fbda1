#pragma once
// HardToSoftCurrencyShopItemSO: an offer that exchanges HardCurrencyPrice hard currency for
// SoftCurrencyReward soft currency. Its flags "SoftCurrencyOffer_" + Title + "_active" (one of today's
// offers) and "_hasBought" (exchanged today) are kept in the key-value store.
#include "Shop/ShopItemBaseSO.h"

namespace Ostrel::Shop {

class HardToSoftCurrencyShopItemSO : public ShopItemBaseSO {
public:
    // Editor-set.
    int HardCurrencyPrice = 0;
    int SoftCurrencyReward = 0;

    bool IsActive() const;
    void SetIsActive(bool active);
    bool HasBought() const;
    void SetHasBought(bool bought);

    void OnPurchaseSuccess() override { SetHasBought(true); }
    void ResetOffers();
};

} // namespace Ostrel::Shop
