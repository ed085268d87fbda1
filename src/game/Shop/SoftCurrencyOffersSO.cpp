/*
 * Turns the editor-set offer references into plain pointers, and resets the offers through that
 * same filtered list.
 */
#include "Shop/SoftCurrencyOffersSO.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel::Shop {

std::vector<HardToSoftCurrencyShopItemSO*> SoftCurrencyOffersSO::Records() const {
    // References that resolve to null are skipped, so the result can be shorter than Offers; its
    // order is kept.
    std::vector<HardToSoftCurrencyShopItemSO*> records;
    for (const Engine::Ref<HardToSoftCurrencyShopItemSO>& r : Offers)
        if (HardToSoftCurrencyShopItemSO* offer = r.Get()) records.push_back(offer);
    return records;
}

void SoftCurrencyOffersSO::ResetOffers() const {
    for (HardToSoftCurrencyShopItemSO* offer : Records())
        offer->ResetOffers();
}

namespace {
const auto g_registration = Engine::TypeRegistry::Record<SoftCurrencyOffersSO>("SoftCurrencyOffersSO")
                                .Field("Offers", &SoftCurrencyOffersSO::Offers);
}

} // namespace Ostrel::Shop
