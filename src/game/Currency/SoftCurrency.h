#pragma once
// The café's money: earned from bills, prizes, daily rewards and shop offers, spent at payment points.
#include "Currency/CurrencyBase.h"

namespace Ostrel::CurrencySystem {

class SoftCurrency final : public CurrencyBase {
public:
    SoftCurrency(const std::string& key, std::shared_ptr<CurrencyTracker> tracker)
        : CurrencyBase(key, std::move(tracker)) {}
};

} // namespace Ostrel::CurrencySystem
