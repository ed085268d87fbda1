#pragma once
// CustomerTargetingSettings: the probability bands by which a counter's front customer is sent to a kind of
// target. Each configuration is a set of bands over a roll of 0 to 99; the last configuration whose kinds are
// all available is used, so a configuration naming more kinds can follow one with fewer and takes over once
// all its kinds are offered.
#include "WorkPlaces/CustomerTargetType.h"

#include "engine/content/FieldCodec.h"
#include "engine/content/ScriptableObject.h"

#include <vector>

// One band: a roll r with MinProbability <= r < MaxProbability gives Type.
struct TargetProbability {
    Ostrel::CustomerTargetType Type = Ostrel::CustomerTargetType::PCDesk;
    int MinProbability = 0;
    int MaxProbability = 0;
};

struct CustomerTargetProbabilityConfig {
    std::vector<TargetProbability> Probabilities;
};

class CustomerTargetingSettings : public Engine::ScriptableObject {
public:
    std::vector<CustomerTargetProbabilityConfig> customerTargetProbabilities;

    // The kind for a roll of 0 to 99, with the configuration chosen by the kinds offered (one entry per
    // candidate). A configuration whose roll matches no band gives its first band's kind. Without any
    // configuration, or with an empty one at that point, the first offered kind (PCDesk when none), and an
    // error line.
    Ostrel::CustomerTargetType
    GetRandomCustomerTargetType(const std::vector<Ostrel::CustomerTargetType>& targetTypes);

private:
    bool misconfigurationReported_ = false;
};

// In content: { "Type": "PCDesk", "MinProbability": 0, "MaxProbability": 50 }.
template <> struct Engine::FieldCodec<TargetProbability> {
    static const char* Kind() { return "target probability"; }
    static void Read(const ContentValue& j, TargetProbability& out, const LoadContext& ctx);
    static void Copy(const TargetProbability& s, TargetProbability& d, const CloneContext&) { d = s; }
};
// In content: { "Probabilities": [ ...bands... ] }.
template <> struct Engine::FieldCodec<CustomerTargetProbabilityConfig> {
    static const char* Kind() { return "target probability configuration"; }
    static void Read(const ContentValue& j, CustomerTargetProbabilityConfig& out, const LoadContext& ctx);
    static void Copy(const CustomerTargetProbabilityConfig& s, CustomerTargetProbabilityConfig& d,
                     const CloneContext&) {
        d = s;
    }
};
