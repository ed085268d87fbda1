/*
 * Checks a price against the hard-currency balance, both to colour its label and to take the
 * payment. The two tests must stay the same: at a price of 20, a balance of 20 shows white and
 * pays, while 19 shows red and leads to the shop.
 */
#include "Ads/HardCurrencyPrice.h"

#include "Currency/CurrencyManager.h"
#include "Shop/ShopUI.h"

#include "engine/ui/TextLabel.h"

#include <string>

namespace Ostrel::Ads {

void ShowHardCurrencyPrice(Engine::TextLabel* label, int price) {
    if (!label) return;
    CurrencySystem::CurrencyManager* currency = CurrencySystem::CurrencyManager::Instance();
    const bool affordable = currency && currency->GetHardCurrencyBalance() >= price;
    label->text = std::to_string(price);
    label->color = affordable ? Engine::Color{1, 1, 1, 1} : Engine::Color{1, 0, 0, 1};
}

bool PayHardCurrencyOrOpenShop(int price) {
    CurrencySystem::CurrencyManager* currency = CurrencySystem::CurrencyManager::Instance();
    if (currency && currency->GetHardCurrencyBalance() >= price) {
        currency->RemoveHardCurrency(price);
        return true;
    }
    if (Shop::ShopUI* shop = Shop::ShopUI::Instance())
        shop->Open([] {
            // Looked up again because this runs once the shop has opened, when the earlier pointer
            // may no longer hold.
            if (Shop::ShopUI* open = Shop::ShopUI::Instance()) open->MoveToScrollRectBottom();
        });
    return false;
}

} // namespace Ostrel::Ads
