#pragma once
// A currency: a balance that can be added to and spent from, announcing every change as (old, new).
#include "engine/core/Event.h"

#include <functional>

namespace Ostrel::CurrencySystem {

class ICurrency {
public:
    virtual ~ICurrency() = default;

    virtual Engine::SubscriptionId SubscribeOnCurrencyChanged(const Engine::Object* owner,
                                                              std::function<void(int, int)> handler) = 0;
    virtual void UnsubscribeOnCurrencyChanged(Engine::SubscriptionId subscription) = 0;
    virtual int Balance() const = 0;
    virtual void Add(int amount) = 0;
    virtual bool Spend(int amount) = 0;
};

} // namespace Ostrel::CurrencySystem
