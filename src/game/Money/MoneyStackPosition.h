#pragma once
// MoneyStackPosition: one slot of a money stack. Free while its object has no child; the bill under it is its
// first child. A bill the player collects is taken out from under the slot, which frees it.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Ostrel {

class Money;

class MoneyStackPosition : public Engine::Component {
public:
    bool IsAvailable() const;
    // The Money of the first child, or none.
    Ostrel::Money* Money() const;

    void Start() override;
    void OnDestroy() override;

private:
    void HandlePlayerCollectedMoney(Ostrel::Money* money);
    Engine::SubscriptionId collectedSubscription_ = 0;
};

} // namespace Ostrel
