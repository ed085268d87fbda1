#pragma once
// OnLevelUpdateDisableObjectCallback: hides its own object for good once the café reaches a level.
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class OnLevelUpdateDisableObjectCallback : public Engine::Component {
public:
    // Editor-set: the shown level from which the object is hidden.
    int targetLevel = 4;

    void OnLevelUpdatedHandler();

    OnLevelUpdateDisableObjectCallback() { SetReceivesUpdates(false); }
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Task<void> WaitForCafe();
    Engine::SubscriptionId levelSubscription_ = 0;
    bool subscribed_ = false;
};
