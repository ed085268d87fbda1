#pragma once
// The hard-currency price of an offer: how its label shows it, and paying it. Rewards, the payment point's
// offer and the style panel share these, so that every price reads and pays the same way.
namespace Engine {
class TextLabel;
}

namespace Ostrel::Ads {

// The price as a plain number, white when the hard balance covers it, red otherwise.
void ShowHardCurrencyPrice(Engine::TextLabel* label, int price);
// Takes `price` hard currency when the balance covers it and returns true. Otherwise takes nothing, opens
// the shop (when there is one) and scrolls it to its offers once it has opened, and returns false.
bool PayHardCurrencyOrOpenShop(int price);

} // namespace Ostrel::Ads
