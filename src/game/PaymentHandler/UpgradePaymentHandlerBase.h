#pragma once
// UpgradePaymentHandlerBase: the point that raises the level of an upgradable (a room). Entry n + 1 of its
// costs is the price of the upgrade from level n; at the last level the point sinks and is removed. The
// conditions whose TargetLevel is the next level gate whether the point shows.
#include "Currency/CostConfig.h"
#include "PaymentHandler/PaymentHandlerBase.h"
#include "Zone/IUpgradable.h"
#include "Zone/PaymentHandlerCondition.h"

#include "engine/core/Ref.h"

#include <optional>
#include <vector>

namespace Ostrel {

class UpgradePaymentHandlerBase : public PaymentHandlerBase {
public:
    Engine::Ref<CurrencySystem::CostConfig> costConfig;
    std::vector<PaymentHandlerCondition> upgradeConditions;
    bool focusWhenVisible = true;

    Engine::Ref<IUpgradable> attachedUpgradable;

    static constexpr float kSinkSeconds = 5;

    bool HasReachedMaxLevel() const { return HasReachedMaxLevel(UpgradableLevel()); }
    // Costs[CurrentLevel + 1], or none.
    std::optional<CurrencySystem::Cost> GetUpgradeCost() const;
    void CheckConditions() { CheckConditions(UpgradableLevel()); }

    void Initialize() override;
    void HandlePaymentCompletedFirstTime() override;

    void Start() override;
    void Update() override;

protected:
    // With the upgradable's level read once: an employee's level is a read of the key-value store, and the
    // handlers check every frame.
    bool HasReachedMaxLevel(int level) const;
    void CheckConditions(int level);
    // The subclass takes its upgradable here, then the base creation runs.
    virtual void TakeUpgradable() = 0;
    // Raises the upgradable's level.
    virtual void UpgradeAttached() = 0;
    virtual void HandleStart();
    void HandleCreated() override;
    void HandleDestroyed() override;

private:
    int UpgradableLevel() const;
    bool sinking_ = false;
};

} // namespace Ostrel
