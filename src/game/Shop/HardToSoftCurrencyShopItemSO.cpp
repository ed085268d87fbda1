/*
 * Keeps the daily flags of a currency offer through DailyRecordState, under keys built from the
 * offer's Title, and registers the offer types with the engine. The record itself holds no flag,
 * so each query reads the store.
 */
#include "Shop/HardToSoftCurrencyShopItemSO.h"

#include "DailyQuest/DailyRecordState.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel::Shop {

namespace {
// Title "Small" with "_active" gives "SoftCurrencyOffer_Small_active". Offers with the same Title
// share their flags, and a renamed offer no longer finds its old ones.
std::string Key(const std::string& title, const char* suffix) {
    return "SoftCurrencyOffer_" + title + suffix;
}
} // namespace

// A pure virtual destructor still needs a body, because the destructors of derived classes call
// it.
ShopItemBaseSO::~ShopItemBaseSO() = default;

bool HardToSoftCurrencyShopItemSO::IsActive() const {
    return DailyRecordState::GetFlag(Key(Title, "_active"));
}
void HardToSoftCurrencyShopItemSO::SetIsActive(bool active) {
    DailyRecordState::SetFlag(Key(Title, "_active"), active);
}
bool HardToSoftCurrencyShopItemSO::HasBought() const {
    return DailyRecordState::GetFlag(Key(Title, "_hasBought"));
}
void HardToSoftCurrencyShopItemSO::SetHasBought(bool bought) {
    DailyRecordState::SetFlag(Key(Title, "_hasBought"), bought);
}

void HardToSoftCurrencyShopItemSO::ResetOffers() {
    SetIsActive(false);
    SetHasBought(false);
}

namespace {
// Statics within one file are initialised from top to bottom, so the base is registered before
// g_offer inherits from it.
const auto g_base = Engine::TypeRegistry::Abstract<ShopItemBaseSO>("ShopItemBaseSO")
                        .Field("Icon", &ShopItemBaseSO::Icon)
                        .Field("Title", &ShopItemBaseSO::Title)
                        .Field("Description", &ShopItemBaseSO::Description)
                        .Field("ProductID", &ShopItemBaseSO::ProductID);
const auto g_offer =
    Engine::TypeRegistry::Record<HardToSoftCurrencyShopItemSO>("HardToSoftCurrencyShopItemSO")
        .Inherits<ShopItemBaseSO>()
        .Field("HardCurrencyPrice", &HardToSoftCurrencyShopItemSO::HardCurrencyPrice)
        .Field("SoftCurrencyReward", &HardToSoftCurrencyShopItemSO::SoftCurrencyReward);
} // namespace

} // namespace Ostrel::Shop
