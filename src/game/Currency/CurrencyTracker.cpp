/*
 * Turns a burst of balance changes into one delayed report. Each change records its difference,
 * cancels the running wait and starts another, so only the last wait gets to raise the event.
 * Currency and tracker can end in either order, so each side checks a weak life token before it
 * uses the other's raw pointer.
 */
#include "Currency/CurrencyTracker.h"

#include "Currency/CurrencyBase.h"

#include "engine/async/Async.h"

namespace Ostrel::CurrencySystem {

CurrencyTracker::CurrencyTracker(CurrencyBase* currency)
    : trackingCurrency_(currency), alive_(std::make_shared<char>()) {
    // Without a currency the life token stays empty, which counts as expired, so TrackingCurrency
    // returns null.
    if (!currency) return;
    currencyAlive_ = currency->LifeToken();
    std::weak_ptr<const void> alive = alive_;
    subscription_ = currency->OnCurrencyChanged.Subscribe([this, alive](int oldValue, int newValue) {
        if (!alive.expired()) OnCurrencyChangedHandler(oldValue, newValue);
    });
}

CurrencyTracker::~CurrencyTracker() {
    if (cancellationTokenSource) cancellationTokenSource->Cancel();
    if (trackingCurrency_ && !currencyAlive_.expired())
        trackingCurrency_->OnCurrencyChanged.Unsubscribe(subscription_);
}

CurrencyBase* CurrencyTracker::TrackingCurrency() const {
    return currencyAlive_.expired() ? nullptr : trackingCurrency_;
}

Engine::SubscriptionId CurrencyTracker::SubscribeOnCurrencyTrackerUpdated(const Engine::Object* owner,
                                                                          std::function<void(int)> handler) {
    return OnCurrencyTrackerUpdated.Subscribe(owner, std::move(handler));
}

void CurrencyTracker::UnsubscribeOnCurrencyTrackerUpdated(Engine::SubscriptionId subscription) {
    OnCurrencyTrackerUpdated.Unsubscribe(subscription);
}

void CurrencyTracker::OnCurrencyChangedHandler(int oldValue, int newValue) {
    // The difference is overwritten, not summed: +10 and then +5 within the wait reports 5. A
    // spend of 50 from 30 ends with the step from -20 to 0 and reports 20.
    currencyBalanceDifference = newValue - oldValue;
    ResetInactivityTimer();
}

void CurrencyTracker::ResetInactivityTimer() {
    // The cancel must come before emplace, which replaces the only source that can stop the old
    // wait.
    if (cancellationTokenSource) cancellationTokenSource->Cancel();
    cancellationTokenSource.emplace();
    UpdateTrackerAfterInactivityAsync(alive_, this, cancellationTokenSource->Token()).Forget();
}

Engine::Task<void>
CurrencyTracker::UpdateTrackerAfterInactivityAsync(std::weak_ptr<const void> trackerAlive,
                                                   CurrencyTracker* tracker,
                                                   Engine::CancellationToken cancellation) {
    try {
        co_await Engine::Async::Delay(tracker->inactivityTimeout, Engine::DelayType::GameTime, cancellation);
    } catch (const Engine::OperationCanceledException&) {
        co_return; // a newer change restarted the wait
    }
    // The token is a copy held by the coroutine, so it can be checked without touching a tracker
    // that may be gone.
    if (trackerAlive.expired()) co_return;
    if (tracker->currencyBalanceDifference != 0) tracker->UpdateCurrencyTracker();
}

void CurrencyTracker::UpdateCurrencyTracker() {
    OnCurrencyTrackerUpdated.Raise(currencyBalanceDifference);
}

} // namespace Ostrel::CurrencySystem
