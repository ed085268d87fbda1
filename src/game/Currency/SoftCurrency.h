#pragma once
// The café's money: earned from bills, prizes, daily rewards and shop offers, spent at payment points.
#include "Currency/CurrencyBase.h"

namespace Ostrel::CurrencySystem {

class SoftCurrency final : public CurrencyBase {
public:
    // With a key, the balance is loaded at once and a given tracker attached; an empty key leaves the
    // currency without key, at 0 and without tracker.
    SoftCurrency(const std::string& key, std::shared_ptr<CurrencyTracker> tracker);
};

} // namespace Ostrel::CurrencySystem
