/*
 * Gives the soft currency its key first, then loads the balance and attaches the tracker.
 */
#include "Currency/SoftCurrency.h"

namespace Ostrel::CurrencySystem {

SoftCurrency::SoftCurrency(const std::string& key, std::shared_ptr<CurrencyTracker> tracker)
    : CurrencyBase("") {
    if (key.empty()) return;
    currencyKey = key;
    LoadBalance();
    SetCurrencyTracker(std::move(tracker));
}

} // namespace Ostrel::CurrencySystem
