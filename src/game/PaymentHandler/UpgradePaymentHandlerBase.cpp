/*
 * Runs an upgrade point through repeated purchases. Start checks the cost list and sets the first
 * price; Update then follows the upgradable's level, showing or hiding the point by its conditions
 * until the last level, where it sinks. A completed payment clears the paid amount, raises the
 * level and calls Initialize again for the next price. The level is read from the upgradable, not
 * stored here.
 */
#include "PaymentHandler/UpgradePaymentHandlerBase.h"

#include "Camera/FocusTargetManager.h"
#include "Level/LevelManager.h"
#include "Utils/Logger.h"
#include "Zone/ICameraFocusQueue.h"

#include "Analytics/GameAnalytics.h"
#include "engine/async/Async.h"
#include "engine/content/TypeRegistry.h"

#include <string>

namespace Ostrel {

using Logging::Logger;
using Logging::LogLevel;

namespace {
// Sent from a worker thread; the text is complete before the hand-off.
Engine::Task<void> SendProgressionEvent(std::string cafeName, std::string upgradeName) {
    // The strings are parameters by value, so the coroutine owns them after its caller has
    // returned; references could dangle once the work moves to another thread.
    co_await Engine::Async::SwitchToThreadPool();
    Ostrel::Analytics::GameAnalytics::AddProgressionEvent(Engine::GAProgressionStatus::Complete, cafeName,
                                                          "payment_completed", upgradeName);
}
} // namespace

void UpgradePaymentHandlerBase::HandleCreated() {
    TakeUpgradable();
    PaymentHandlerBase::HandleCreated();
}

void UpgradePaymentHandlerBase::HandleDestroyed() {
    PaymentHandlerBase::HandleDestroyed();
}

int UpgradePaymentHandlerBase::UpgradableLevel() const {
    IUpgradable* upgradable = attachedUpgradable.Get();
    return upgradable ? upgradable->CurrentLevel() : 0;
}

bool UpgradePaymentHandlerBase::HasReachedMaxLevel(int level) const {
    const int costCount = costConfig ? static_cast<int>(costConfig->Costs.size()) : 0;
    // With three costs the limit is 2, because level 1 pays for entry 2 and level 2 has no entry
    // left. A missing list gives a limit of -1, so level 0 already counts as the maximum.
    return level >= costCount - 1;
}

std::optional<CurrencySystem::Cost> UpgradePaymentHandlerBase::GetUpgradeCost() const {
    CurrencySystem::CostConfig* config = costConfig.Get();
    if (!config) return std::nullopt;
    const int index = UpgradableLevel() + 1;
    if (index < 0 || index >= static_cast<int>(config->Costs.size())) return std::nullopt;
    return config->Costs[static_cast<size_t>(index)];
}

void UpgradePaymentHandlerBase::Start() {
    HandleStart();
}

void UpgradePaymentHandlerBase::HandleStart() {
    if (!costConfig || costConfig->Costs.empty()) {
        Logger::Log("Cost is not defined! Destroying upgradable payment handler.", LogLevel::Error, this);
        Engine::Object::Destroy(gameObject());
        return;
    }
    // Tested before the price lookup, which also finds nothing at the last level and would report
    // a normal end as an error.
    if (HasReachedMaxLevel()) {
        Logger::Log("Upgradable reached max level. Destroying upgrade payment handler.", LogLevel::Info,
                    this);
        Engine::Object::Destroy(gameObject());
        return;
    }
    if (!GetUpgradeCost()) {
        Logger::Log("Cost is not defined! Destroying upgradable payment handler.", LogLevel::Error, this);
        Engine::Object::Destroy(gameObject());
        return;
    }
    if (!IsInitialized) Initialize();
    if (FocusTargetManager* targets = FocusTargetManager::Instance()) targets->RegisterPaymentHandler(this);
}

void UpgradePaymentHandlerBase::Initialize() {
    IsInitialized = true;
    if (HasReachedMaxLevel()) return;
    std::optional<CurrencySystem::Cost> cost = GetUpgradeCost();
    if (!cost) {
        DestroyPaymentHandler(kSinkSeconds);
        return;
    }
    requiredCost = cost->Amount;
    UpdateVisuals();
    // The upgrade conditions are not consulted here; the next Update hides the point again if one
    // of them fails.
    TogglePaymentHandler(GetRemainingPrice() > 0);
    isPaymentHandlerLoaded = true;
}

void UpgradePaymentHandlerBase::Update() {
    if (!attachedUpgradable || sinking_) return;
    const int level = UpgradableLevel();
    if (HasReachedMaxLevel(level)) {
        // Set before sinking, so the point is moved down and scheduled once rather than again in
        // later frames.
        sinking_ = true;
        DestroyPaymentHandler(kSinkSeconds);
        return;
    }
    CheckConditions(level);
}

void UpgradePaymentHandlerBase::CheckConditions(int level) {
    if (!CanBeShown()) {
        if (IsEnabled()) TogglePaymentHandler(false);
        return;
    }
    const int nextLevel = level + 1;
    // Conditions for other levels are passed over: at level 1 only those with TargetLevel 2 count,
    // and one failure hides the point.
    for (const PaymentHandlerCondition& condition : upgradeConditions) {
        if (condition.TargetLevel != nextLevel) continue;
        if (!condition.MeetsCondition()) {
            if (IsEnabled()) TogglePaymentHandler(false);
            return;
        }
    }
    // Going on only when the point was hidden queues one camera visit per appearance, not one per
    // frame.
    if (IsEnabled()) return;
    if (focusWhenVisible)
        if (ICameraFocusQueue* camera = ICameraFocusQueue::Instance())
            camera->AddToFocusList(transform(), 0, {}, {}, {});
    TogglePaymentHandler(true);
}

void UpgradePaymentHandlerBase::HandlePaymentCompletedFirstTime() {
    // Cleared before Initialize works out the remainder; 50 left over from this purchase would
    // make a next price of 80 look like 30.
    paidCost = 0;
    MarkDirty();
    UpgradeAttached();
    Initialize();
    CurrencySystem::CostConfig* config = costConfig.Get();
    if (config && !config->ProgressionTrackingName.empty()) {
        LevelSystem::LevelManager* levels = LevelSystem::LevelManager::Instance();
        // The level is read after the upgrade and reported one higher: a rise from 0 to 1 ends in
        // "_to_level2".
        SendProgressionEvent(levels ? levels->GetCafeName() : std::string(),
                             "upgrade_" + config->ProgressionTrackingName + "_to_level" +
                                 std::to_string(UpgradableLevel() + 1))
            .Forget();
    }
    // Called last so the shared save includes the cleared amount and the new level.
    PaymentHandlerBase::HandlePaymentCompletedFirstTime();
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Abstract<UpgradePaymentHandlerBase>("UpgradePaymentHandlerBase")
        .Inherits<PaymentHandlerBase>()
        .Field("costConfig", &UpgradePaymentHandlerBase::costConfig)
        .Field("upgradeConditions", &UpgradePaymentHandlerBase::upgradeConditions)
        .Field("focusWhenVisible", &UpgradePaymentHandlerBase::focusWhenVisible);
}

} // namespace Ostrel
