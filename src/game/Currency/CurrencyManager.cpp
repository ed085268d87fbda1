/*
 * Creates the two currencies, joins each to a tracker and passes their changes on to static
 * events, so that listeners need neither a currency nor a manager object. Add and remove calls go
 * to the currency, whose change event comes back through the handlers here before the call
 * returns. The currencies are static while the trackers belong to a manager, so balances carry on
 * from one manager to the next.
 */
#include "Currency/CurrencyManager.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "Analytics/GameAnalytics.h"

#include <stdexcept>

namespace Ostrel::CurrencySystem {

void CurrencyManager::Awake() {
    // A manager that fails the claim must stop here, or it would attach a second set of trackers
    // and forwarders to the shared currencies.
    if (!instance_.Claim(this)) return;
    Initialize();
}

void CurrencyManager::Initialize() {
    // The currency starts without a tracker because the tracker's constructor needs the currency.
    // Its balance is loaded before the forwarder below is attached, so listeners get no event for
    // the starting value and have to read it. A currency that already exists keeps its balance and
    // takes this manager's tracker in place of the previous one.
    if (!softCurrency_)
        softCurrency_ = std::make_shared<CurrencySystem::SoftCurrency>("soft_currency", nullptr);
    if (!softCurrencyTracker_) softCurrencyTracker_ = std::make_shared<CurrencyTracker>(softCurrency_.get());
    softCurrency_->SetCurrencyTracker(softCurrencyTracker_);
    softCurrency_->OnCurrencyChanged.Subscribe(this,
                                               [this](int o, int n) { HandleSoftCurrencyChanged(o, n); });

    if (!hardCurrency_)
        hardCurrency_ = std::make_shared<CurrencySystem::HardCurrency>("hard_currency", nullptr);
    if (!hardCurrencyTracker_) hardCurrencyTracker_ = std::make_shared<CurrencyTracker>(hardCurrency_.get());
    hardCurrency_->SetCurrencyTracker(hardCurrencyTracker_);
    hardCurrency_->OnCurrencyChanged.Subscribe(this,
                                               [this](int o, int n) { HandleHardCurrencyChanged(o, n); });
}

void CurrencyManager::AddSoftCurrency(int amount) {
    if (!softCurrency_) throw std::runtime_error("Soft currency is not initialized.");
    softCurrency_->Add(amount);
}

void CurrencyManager::RemoveSoftCurrency(int amount) {
    if (!softCurrency_) throw std::runtime_error("Soft currency is not initialized.");
    if (!softCurrency_->Spend(amount)) Engine::Log::Info("Something wrong happened.");
}

int CurrencyManager::GetSoftCurrencyBalance() const {
    return softCurrency_ ? softCurrency_->Balance() : 0;
}

void CurrencyManager::AddHardCurrency(int amount) {
    if (!hardCurrency_) throw std::runtime_error("Hard currency is not initialized.");
    hardCurrency_->Add(amount);
    using Analytics::GameAnalytics;
    GameAnalytics::AddProgressionEvent(Engine::GAProgressionStatus::Complete, "hc_earn", "balance_hc",
                                   hardCurrency_->Balance());
    GameAnalytics::AddProgressionEvent(Engine::GAProgressionStatus::Complete, "hc_earn", "amount_hc", amount);
}

void CurrencyManager::RemoveHardCurrency(int amount) {
    if (!hardCurrency_) throw std::runtime_error("Hard currency is not initialized.");
    if (!hardCurrency_->Spend(amount)) {
        Engine::Log::Warning("Something wrong happened.");
        return;
    }
    using Analytics::GameAnalytics;
    // The balance is read after the spend, but the amount is the one asked for: removing 80 from
    // 50 reports a balance of 0 and an amount of 80.
    GameAnalytics::AddProgressionEvent(Engine::GAProgressionStatus::Complete, "hc_spent", "balance_hc",
                                   hardCurrency_->Balance());
    GameAnalytics::AddProgressionEvent(Engine::GAProgressionStatus::Complete, "hc_spent", "amount_hc", amount);
}

int CurrencyManager::GetHardCurrencyBalance() const {
    return hardCurrency_ ? hardCurrency_->Balance() : 0;
}

void CurrencyManager::AddSoft() {
    AddSoftCurrency(1000);
}
void CurrencyManager::SpendSoft() {
    RemoveSoftCurrency(50);
}

// Listeners should use the value they are handed: during this event GetSoftCurrencyBalance still
// returns the old balance.
void CurrencyManager::HandleSoftCurrencyChanged(int /*oldBalance*/, int newBalance) {
    if (OnSoftCurrencyChanged.HasSubscribers()) OnSoftCurrencyChanged.Raise(newBalance);
}

void CurrencyManager::HandleHardCurrencyChanged(int /*oldBalance*/, int newBalance) {
    if (OnHardCurrencyChanged.HasSubscribers()) OnHardCurrencyChanged.Raise(newBalance);
}

// With the currencies gone, the next Initialize creates new ones and loads their balances from the
// store again.
void CurrencyManager::ResetProcessState() {
    softCurrency_.reset();
    hardCurrency_.reset();
    instance_.Reset();
    // These events are static, so their listeners would otherwise stay subscribed after the reset.
    OnSoftCurrencyChanged.Clear();
    OnHardCurrencyChanged.Clear();
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<CurrencyManager>("CurrencyManager")
        .Field("SoftCurrencyToHardCurrency", &CurrencyManager::SoftCurrencyToHardCurrency);
const Engine::SystemRegistration g_reset(Engine::FramePhase::EndOfFrame, 0, {},
                                         &CurrencyManager::ResetProcessState);
} // namespace

} // namespace Ostrel::CurrencySystem
