#pragma once
// PaymentHandlerCondition: one gate of a zone or an upgrade point. Both level tests are at-least tests.
//   IsTargetUnlocked     the Zone on TargetObject is Unlocked
//   IsTargetLevelEquals  the IUpgradable on TargetObject has CurrentLevel >= TargetObjectRequiredLevel
//   IsPlayerLevelEquals  the café's shown level >= TargetObjectRequiredLevel
// A target without the tested component logs an error and counts as unmet.
#include "engine/content/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace Ostrel {

class IUpgradable;
class Zone;

class PaymentHandlerCondition {
public:
    enum class ConditionTypes : std::int32_t {
        IsTargetUnlocked = 0,
        IsTargetLevelEquals = 1,
        IsPlayerLevelEquals = 2
    };

    // Upgrade points only: the condition applies to the upgrade that leads to this level (from 0).
    int TargetLevel = 0;
    ConditionTypes Type = ConditionTypes::IsTargetUnlocked;
    Engine::Ref<Engine::GameObject> TargetObject;
    int TargetObjectRequiredLevel = 0;

    bool MeetsCondition() const;

private:
    // The tested component, found once (zones evaluate their conditions every frame).
    Zone* TargetZone() const;
    IUpgradable* TargetUpgradable() const;
    mutable Engine::Ref<Zone> zone_;
    mutable Engine::Ref<IUpgradable> upgradable_;
};

} // namespace Ostrel

template <> struct Engine::EnumNames<Ostrel::PaymentHandlerCondition::ConditionTypes> {
    using T = Ostrel::PaymentHandlerCondition::ConditionTypes;
    static constexpr std::pair<T, std::string_view> names[] = {
        {T::IsTargetUnlocked, "IsTargetUnlocked"},
        {T::IsTargetLevelEquals, "IsTargetLevelEquals"},
        {T::IsPlayerLevelEquals, "IsPlayerLevelEquals"},
    };
    static constexpr bool defined = true;
};

// In content: { "Type": "IsTargetUnlocked", "TargetObject": "zone-pc-room" } or
// { "Type": "IsPlayerLevelEquals", "TargetObjectRequiredLevel": 3 }; a key left out keeps its default.
template <> struct Engine::FieldCodec<Ostrel::PaymentHandlerCondition> {
    static const char* Kind() { return "payment condition"; }
    static void Read(const ContentValue& j, Ostrel::PaymentHandlerCondition& out, const LoadContext& ctx);
    static void Copy(const Ostrel::PaymentHandlerCondition& s, Ostrel::PaymentHandlerCondition& d,
                     const CloneContext& c);
};
