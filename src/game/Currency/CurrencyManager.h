#pragma once
// CurrencyManager: the one entry point for the two balances. The currencies themselves are process-wide and
// outlive the scene; each manager attaches its own trackers and forwarders to them when it initialises, and
// forwards every change as OnSoftCurrencyChanged / OnHardCurrencyChanged with the new balance (before the
// balance is stored, so a clamped spend forwards the negative value and then 0).
//
// Removing a positive amount never refuses: the balance stops at 0, so callers check the balance first.
// Hard-currency earning and spending are reported to analytics.
#include "Currency/CurrencyTracker.h"
#include "Currency/HardCurrency.h"
#include "Currency/SoftCurrency.h"
#include "Managers/ManagerBase.h"
#include "Utils/SceneInstance.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <memory>

namespace Ostrel::CurrencySystem {

class CurrencyManager : public ManagerBase {
public:
    // Soft-currency units per hard-currency unit (the payment points' offer price).
    float SoftCurrencyToHardCurrency = 100;

    // The new balance, after every change.
    static inline Engine::Event<int> OnSoftCurrencyChanged;
    static inline Engine::Event<int> OnHardCurrencyChanged;

    // The first manager created; null before that and once it is destroyed.
    static CurrencyManager* Instance() { return instance_.Get(); }
    // The process-wide currencies; null until the first Initialize.
    static CurrencySystem::SoftCurrency* SoftCurrency() { return softCurrency_.get(); }
    static CurrencySystem::HardCurrency* HardCurrency() { return hardCurrency_.get(); }

    CurrencyTracker* SoftCurrencyTracker() const { return softCurrencyTracker_.get(); }
    CurrencyTracker* HardCurrencyTracker() const { return hardCurrencyTracker_.get(); }

    // The first manager becomes Instance and initialises; a later one removes itself.
    void Awake() override;
    // Creates the currencies when they do not exist yet (loading their balances from the key-value store,
    // which must exist), then attaches this manager's trackers and forwarders.
    void Initialize() override;

    // Throws "Soft currency is not initialized." before the first Initialize.
    void AddSoftCurrency(int amount);
    // The same exception; "Something wrong happened." (information log) for an amount of 0 or less.
    void RemoveSoftCurrency(int amount);
    int GetSoftCurrencyBalance() const;
    // Throws "Hard currency is not initialized."; then sends "hc_earn" with the balance and the amount,
    // also when the amount was ignored.
    void AddHardCurrency(int amount);
    // The same exception; "Something wrong happened." (warning log) and no event for an amount of 0 or less,
    // otherwise "hc_spent" with the balance and the amount.
    void RemoveHardCurrency(int amount);
    int GetHardCurrencyBalance() const;

    // Developer commands: 1000 in, 50 out.
    void AddSoft();
    void SpendSoft();

    // Forgets the process-wide currencies and listeners (the runtime's reset calls it).
    static void ResetProcessState();

private:
    void HandleSoftCurrencyChanged(int oldBalance, int newBalance);
    void HandleHardCurrencyChanged(int oldBalance, int newBalance);

    std::shared_ptr<CurrencyTracker> softCurrencyTracker_;
    std::shared_ptr<CurrencyTracker> hardCurrencyTracker_;

    static inline SceneInstance<CurrencyManager, DuplicateRule::DestroyComponent> instance_;
    static inline std::shared_ptr<CurrencySystem::SoftCurrency> softCurrency_;
    static inline std::shared_ptr<CurrencySystem::HardCurrency> hardCurrency_;
};

} // namespace Ostrel::CurrencySystem
