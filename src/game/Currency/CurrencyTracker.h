#pragma once
// CurrencyTracker: watches one currency and reports once its changes have settled. Every change restarts a
// wait of `inactivityTimeout` seconds of game time; when a wait completes, OnCurrencyTrackerUpdated is raised
// with the difference of the last change (not the sum of the burst), unless that difference is 0.
#include "Currency/ICurrencyTracker.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

#include <memory>
#include <optional>

namespace Ostrel::CurrencySystem {

class CurrencyBase;

class CurrencyTracker : public ICurrencyTracker {
public:
    float inactivityTimeout = 2;

    // The balance difference of the settled burst's last change.
    Engine::Event<int> OnCurrencyTrackerUpdated;

    // Attaches OnCurrencyChangedHandler to the currency's changes.
    explicit CurrencyTracker(CurrencyBase* currency);
    ~CurrencyTracker() override;
    CurrencyTracker(const CurrencyTracker&) = delete;
    CurrencyTracker& operator=(const CurrencyTracker&) = delete;

    CurrencyBase* TrackingCurrency() const;
    int CurrencyBalanceDifference() const { return currencyBalanceDifference; }

    Engine::SubscriptionId SubscribeOnCurrencyTrackerUpdated(const Engine::Object* owner,
                                                             std::function<void(int)> handler) override;
    void UnsubscribeOnCurrencyTrackerUpdated(Engine::SubscriptionId subscription) override;

    void OnCurrencyChangedHandler(int oldValue, int newValue);
    // Cancels the pending wait and starts a new one.
    void ResetInactivityTimer();
    // Raises OnCurrencyTrackerUpdated at once (nothing in the game calls it).
    void UpdateCurrencyTracker();

private:
    // A static coroutine: the tracker may be gone when the wait ends.
    static Engine::Task<void> UpdateTrackerAfterInactivityAsync(std::weak_ptr<const void> trackerAlive,
                                                                CurrencyTracker* tracker,
                                                                Engine::CancellationToken cancellation);

    CurrencyBase* trackingCurrency_;
    std::weak_ptr<const void> currencyAlive_;
    Engine::SubscriptionId subscription_ = 0;
    int currencyBalanceDifference = 0;
    std::optional<Engine::CancellationTokenSource> cancellationTokenSource;
    std::shared_ptr<const void> alive_;
};

} // namespace Ostrel::CurrencySystem
