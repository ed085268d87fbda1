/*
 * Picks the kind of target a customer is sent to and reads the probability bands behind that pick
 * from content. A pick takes two steps: the offered kinds select one configuration, then a single
 * roll selects a band within it. The two Read functions nest: the configuration reader passes its
 * array to the vector codec, whose elements are the bands read by the other one. The only state a
 * pick changes is the flag that limits the error line to one per settings object.
 */
#include "CustomerManager/CustomerTargetingSettings.h"

#include "Utils/Logger.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Random.h"

#include <algorithm>

namespace {

// Extra offered kinds do no harm, and duplicates in targetTypes make no difference. A
// configuration without bands passes too, since all_of over nothing is true; the caller has to
// check for that before it rolls.
bool AllKindsOffered(const CustomerTargetProbabilityConfig& config,
                     const std::vector<Ostrel::CustomerTargetType>& targetTypes) {
    return std::all_of(
        config.Probabilities.begin(), config.Probabilities.end(), [&](const TargetProbability& band) {
            return std::find(targetTypes.begin(), targetTypes.end(), band.Type) != targetTypes.end();
        });
}

} // namespace

Ostrel::CustomerTargetType CustomerTargetingSettings::GetRandomCustomerTargetType(
    const std::vector<Ostrel::CustomerTargetType>& targetTypes) {
    const CustomerTargetProbabilityConfig* config = nullptr;
    // Searches from the back so that the last fitting configuration wins. With A naming one kind
    // and B, listed after it, naming that kind and a second, B is used when both are offered and A
    // when only the first is.
    for (auto it = customerTargetProbabilities.rbegin(); it != customerTargetProbabilities.rend(); ++it)
        if (AllKindsOffered(*it, targetTypes)) {
            config = &*it;
            break;
        }
    // When no configuration fits, the last one is rolled anyway, so the result can be a kind that
    // is not in targetTypes.
    if (!config && !customerTargetProbabilities.empty()) config = &customerTargetProbabilities.back();

    if (!config || config->Probabilities.empty()) {
        if (!misconfigurationReported_) {
            Ostrel::Logging::Logger::Log(
                "Customer targeting settings have no probability bands to roll; customers "
                "are sent to the first available kind.",
                Ostrel::Logging::LogLevel::Error, this);
            misconfigurationReported_ = true;
        }
        return targetTypes.empty() ? Ostrel::CustomerTargetType::PCDesk : targetTypes.front();
    }

    // The upper bound of a band is exclusive, so neighbouring bands share a number without
    // overlapping: with 0 to 50 and 50 to 100, a roll of 49 gives the first and 50 the second. If
    // bands do overlap, the earlier one wins.
    const int roll = Engine::Random::Range(0, 100);
    for (const auto& band : config->Probabilities)
        if (band.MinProbability <= roll && roll < band.MaxProbability) return band.Type;
    return config->Probabilities.front().Type;
}

void Engine::FieldCodec<TargetProbability>::Read(const ContentValue& j, TargetProbability& out,
                                                 const LoadContext& ctx) {
    if (!j.is_object())
        ctx.Fail("expected { \"Type\": ..., \"MinProbability\": ..., \"MaxProbability\": ... }, found " +
                 JsonKind(j));
    // A key left out of the content keeps the value already in out. For a fresh band both limits
    // are then 0, and such a band matches no roll.
    for (auto& [member, value] : j.items()) {
        // The context is copied for each member so that an error names the full path of the
        // member, such as the band's path followed by ".MinProbability".
        LoadContext sub = ctx;
        sub.field = ctx.field + "." + member;
        if (member == "Type")
            FieldCodec<Ostrel::CustomerTargetType>::Read(value, out.Type, sub);
        else if (member == "MinProbability")
            FieldCodec<int>::Read(value, out.MinProbability, sub);
        else if (member == "MaxProbability")
            FieldCodec<int>::Read(value, out.MaxProbability, sub);
        else
            sub.Fail("unknown key \"" + member + "\" in a target probability");
    }
}

void Engine::FieldCodec<CustomerTargetProbabilityConfig>::Read(const ContentValue& j,
                                                               CustomerTargetProbabilityConfig& out,
                                                               const LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected { \"Probabilities\": [...] }, found " + JsonKind(j));
    for (auto& [member, value] : j.items()) {
        LoadContext sub = ctx;
        sub.field = ctx.field + "." + member;
        if (member == "Probabilities")
            FieldCodec<std::vector<TargetProbability>>::Read(value, out.Probabilities, sub);
        else
            sub.Fail("unknown key \"" + member + "\" in a target probability configuration");
    }
}

namespace {
// Runs during static initialisation. The strings are the names content uses, so they must change
// together with the content.
const auto g_registration =
    Engine::TypeRegistry::Record<CustomerTargetingSettings>("CustomerTargetingSettings")
        .Field("customerTargetProbabilities", &CustomerTargetingSettings::customerTargetProbabilities);
}
