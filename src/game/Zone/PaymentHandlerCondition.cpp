/*
 * Evaluates one gate condition, and reads and copies it for the content system. MeetsCondition
 * branches on Type and reaches the tested component through two caching lookups on TargetObject.
 * Read fills the public fields from a content object, and Copy carries the same four fields to
 * another condition.
 */
#include "Zone/PaymentHandlerCondition.h"

#include "Level/LevelManager.h"
#include "Utils/Logger.h"
#include "Zone/IUpgradable.h"
#include "Zone/Zone.h"

namespace Ostrel {

Zone* PaymentHandlerCondition::TargetZone() const {
    // The lookup runs only while the cached reference is null. A failed search isn't remembered,
    // so a Zone added later is still found; the cache is mutable because this runs from the const
    // MeetsCondition.
    if (!zone_ && TargetObject) zone_ = TargetObject->GetComponent<Zone>();
    return zone_.Get();
}

IUpgradable* PaymentHandlerCondition::TargetUpgradable() const {
    if (!upgradable_ && TargetObject) upgradable_ = TargetObject->GetComponent<IUpgradable>();
    return upgradable_.Get();
}

bool PaymentHandlerCondition::MeetsCondition() const {
    switch (Type) {
    case ConditionTypes::IsPlayerLevelEquals: {
        const LevelSystem::LevelManager* levels = LevelSystem::LevelManager::Instance();
        // With a required level of 3, levels 3 and 4 pass and 2 doesn't. Without a level manager
        // the condition is unmet.
        return levels && levels->GetCurrentLevel() >= TargetObjectRequiredLevel;
    }
    case ConditionTypes::IsTargetLevelEquals: {
        const IUpgradable* upgradable = TargetUpgradable();
        if (!upgradable) {
            Logging::Logger::Log("Couldn't find IUpgradable component for condition target.",
                                 Logging::LogLevel::Error);
            return false;
        }
        return upgradable->CurrentLevel() >= TargetObjectRequiredLevel;
    }
    case ConditionTypes::IsTargetUnlocked: {
        const Zone* zone = TargetZone();
        if (!zone) {
            Logging::Logger::Log("Couldn't find Zone component for condition target.",
                                 Logging::LogLevel::Error);
            return false;
        }
        // VisibleButLocked isn't enough: the target zone must have been opened.
        return zone->State() == ZoneState::Unlocked;
    }
    }
    // Reached only when Type holds a value outside the three enumerators; such a condition counts
    // as unmet.
    return false;
}

} // namespace Ostrel

void Engine::FieldCodec<Ostrel::PaymentHandlerCondition>::Read(const ContentValue& j,
                                                               Ostrel::PaymentHandlerCondition& out,
                                                               const LoadContext& ctx) {
    using Condition = Ostrel::PaymentHandlerCondition;
    if (!j.is_object()) ctx.Fail("expected a condition { \"Type\": ..., ... }, found " + JsonKind(j));
    for (auto& [member, value] : j.items()) {
        // Each member gets its own context with a longer path, so a failure names the exact key:
        // field "a" with member "Type" is reported as "a.Type".
        LoadContext sub = ctx;
        sub.field = ctx.field + "." + member;
        // A key matching no branch fails at the end of the chain, so a misspelled one is reported
        // instead of quietly leaving a default in place.
        if (member == "TargetLevel")
            FieldCodec<int>::Read(value, out.TargetLevel, sub);
        else if (member == "Type")
            FieldCodec<Condition::ConditionTypes>::Read(value, out.Type, sub);
        else if (member == "TargetObject")
            FieldCodec<Ref<GameObject>>::Read(value, out.TargetObject, sub);
        else if (member == "TargetObjectRequiredLevel")
            FieldCodec<int>::Read(value, out.TargetObjectRequiredLevel, sub);
        else
            sub.Fail("unknown key \"" + member + "\" in a condition");
    }
}

void Engine::FieldCodec<Ostrel::PaymentHandlerCondition>::Copy(const Ostrel::PaymentHandlerCondition& s,
                                                               Ostrel::PaymentHandlerCondition& d,
                                                               const CloneContext& c) {
    d.TargetLevel = s.TargetLevel;
    d.Type = s.Type;
    // The object reference goes through its own codec because it needs the clone context, unlike
    // the plain values. The cached zone_ and upgradable_ aren't copied, so a fresh copy looks them
    // up from its own TargetObject.
    FieldCodec<Ref<GameObject>>::Copy(s.TargetObject, d.TargetObject, c);
    d.TargetObjectRequiredLevel = s.TargetObjectRequiredLevel;
}
