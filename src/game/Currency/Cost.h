#pragma once
// Cost: one price entry. Payment points read only the amount; the currency they charge is their own.
#include "Currency/CostType.h"

#include "engine/content/FieldCodec.h"

namespace Ostrel::CurrencySystem {

struct Cost {
    CostType Type = CostType::SoftCurrency;
    int Amount = 0;

    bool operator==(const Cost&) const = default;
};

} // namespace Ostrel::CurrencySystem

// In content: { "Type": "SoftCurrency", "Amount": 250 }; a key left out keeps its default.
template <> struct Engine::FieldCodec<Ostrel::CurrencySystem::Cost> {
    static const char* Kind() { return "cost"; }
    static void Read(const ContentValue& j, Ostrel::CurrencySystem::Cost& out, const LoadContext& ctx);
    static void Copy(const Ostrel::CurrencySystem::Cost& s, Ostrel::CurrencySystem::Cost& d,
                     const CloneContext&) {
        d = s;
    }
};
