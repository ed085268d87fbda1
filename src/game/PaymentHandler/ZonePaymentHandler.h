#pragma once
// ZonePaymentHandler: the point that unlocks a zone. Its price is entry 0 of its cost configuration; a point
// paid in an earlier run unlocks its zone as soon as its record has loaded. On completion the zone unlocks
// (when it is visible), the café gains `expBenefits` and "payment_completed" is reported.
#include "Currency/CostConfig.h"
#include "PaymentHandler/PaymentHandlerBase.h"
#include "Zone/Zone.h"

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Engine {
class TextLabel;
}

namespace Ostrel {

class ZonePaymentHandler : public PaymentHandlerBase {
public:
    Engine::Ref<CurrencySystem::CostConfig> costConfig;
    Engine::Ref<Zone> dependentZone;
    bool focusWhenVisible = true;
    bool focusWhenUnlocked = false;
    int expBenefits = 0;
    Engine::Ref<Engine::GameObject> expBenefitsVisualsParent;
    Engine::Ref<Engine::TextLabel> expBenefitsText;

    bool subscribedEvents = false;

    void Initialize() override;
    // Only while its zone is visible but locked: a hidden zone cannot be bought ahead of its conditions.
    bool CanBeShown() const override;
    void HandlePaymentCompletedFirstTime() override;
    // The zone became visible: show the point and ask for a camera visit to it.
    void DependentZone_OnZoneSwitchedToLocked();

    void Start() override;

protected:
    void HandleDestroyed() override;

private:
    Engine::Task<void> StartAsync();
    Engine::SubscriptionId zoneSubscription_ = 0;
};

} // namespace Ostrel
