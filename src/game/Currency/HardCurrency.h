#pragma once
// The premium currency: earned from daily rewards and videos, spent on offers and featured styles.
#include "Currency/CurrencyBase.h"

namespace Ostrel::CurrencySystem {

class HardCurrency final : public CurrencyBase {
public:
    HardCurrency(const std::string& key, std::shared_ptr<CurrencyTracker> tracker)
        : CurrencyBase(key, std::move(tracker)) {}
};

} // namespace Ostrel::CurrencySystem
