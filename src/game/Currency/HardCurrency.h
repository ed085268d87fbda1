#pragma once
// The premium currency: earned from daily rewards and videos, spent on offers and featured styles.
#include "Currency/CurrencyBase.h"

namespace Ostrel::CurrencySystem {

class HardCurrency final : public CurrencyBase {
public:
    // With a key, the balance is loaded at once and a given tracker attached; an empty key leaves the
    // currency without key, at 0 and without tracker.
    HardCurrency(const std::string& key, std::shared_ptr<CurrencyTracker> tracker);
};

} // namespace Ostrel::CurrencySystem
