/*
 * Reads price entries from content and registers the CostConfig record with checks on its values,
 * so that an empty price list or a negative amount is reported against the field it is in.
 */
#include "Currency/CostConfig.h"

#include "engine/content/TypeRegistry.h"

void Engine::FieldCodec<Ostrel::CurrencySystem::Cost>::Read(const ContentValue& j,
                                                            Ostrel::CurrencySystem::Cost& out,
                                                            const LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected { \"Type\": ..., \"Amount\": ... }, found " + JsonKind(j));
    // Only the keys present are written, so { "Amount": 250 } read into a fresh Cost leaves Type
    // at SoftCurrency. A misspelt key is reported as unknown instead of silently leaving the
    // default price.
    for (auto& [member, value] : j.items()) {
        LoadContext sub = ctx;
        sub.field = ctx.field + "." + member;
        if (member == "Type")
            FieldCodec<Ostrel::CurrencySystem::CostType>::Read(value, out.Type, sub);
        else if (member == "Amount")
            FieldCodec<int>::Read(value, out.Amount, sub);
        else
            sub.Fail("unknown key \"" + member + "\" in a cost");
    }
}

namespace Ostrel::CurrencySystem {
namespace {
const auto g_registration = Engine::TypeRegistry::Record<CostConfig>("CostConfig")
                                .Field("ProgressionTrackingName", &CostConfig::ProgressionTrackingName)
                                .Field("Costs", &CostConfig::Costs)
                                .Check([](const CostConfig& config, const Engine::ValueCheck& values) {
                                    // Entry 0 is charged by a zone's point, so at least one entry
                                    // has to exist.
                                    values.NotEmpty("Costs", config.Costs.size(),
                                                    "a payment point reads its price from it");
                                    // The index goes into the reported name, as in
                                    // "Costs[2].Amount" for the third entry. An amount of zero
                                    // passes.
                                    for (size_t i = 0; i < config.Costs.size(); ++i)
                                        values.NotNegative("Costs[" + std::to_string(i) + "].Amount",
                                                           config.Costs[i].Amount);
                                });
}
} // namespace Ostrel::CurrencySystem
