#pragma once
// PushNotificationInitializer: starts the push-notification SDK with the configured application id before
// its first frame.
#include "SDK/SDKConfigurations.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Ostrel::SDK {

class PushNotificationInitializer : public Engine::Component {
public:
    // Editor-set.
    Engine::Ref<SDKConfigurations> sdkConfigurations;

    PushNotificationInitializer() { SetReceivesUpdates(false); }
    void Start() override;
};

} // namespace Ostrel::SDK
