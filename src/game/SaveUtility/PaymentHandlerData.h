#pragma once
// Saved state of one payment point: the price and how much of it has been paid.

namespace Ostrel {

struct PaymentHandlerData {
    int RequiredCost = 999; // key 0
    int PaidCost = 0;       // key 1

    bool operator==(const PaymentHandlerData&) const = default;
};

} // namespace Ostrel
