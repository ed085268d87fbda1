#pragma once
// SoftCurrencyOffersSO: every soft-currency offer the days can draw from (editor record).
#include "Shop/HardToSoftCurrencyShopItemSO.h"

#include "engine/content/ScriptableObject.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Ostrel::Shop {

class SoftCurrencyOffersSO : public Engine::ScriptableObject {
public:
    std::vector<Engine::Ref<HardToSoftCurrencyShopItemSO>> Offers; // editor-set

    std::vector<HardToSoftCurrencyShopItemSO*> Records() const;
    // Clears both flags of every offer.
    void ResetOffers() const;
};

} // namespace Ostrel::Shop
