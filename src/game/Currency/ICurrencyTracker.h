#pragma once
// Something that reports a currency's balance difference once its changes have settled.
#include "engine/core/Event.h"

#include <functional>

namespace Ostrel::CurrencySystem {

class ICurrencyTracker {
public:
    virtual ~ICurrencyTracker() = default;

    virtual Engine::SubscriptionId SubscribeOnCurrencyTrackerUpdated(const Engine::Object* owner,
                                                                     std::function<void(int)> handler) = 0;
    virtual void UnsubscribeOnCurrencyTrackerUpdated(Engine::SubscriptionId subscription) = 0;
};

} // namespace Ostrel::CurrencySystem
