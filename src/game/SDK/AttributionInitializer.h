#pragma once
// AttributionInitializer: connects the attribution SDK before its first frame and again on every resume, and
// keeps the connected instance for the ad loaders' revenue events. Its object survives scene loads.
#include "SDK/SDKConfigurations.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/services/Attribution.h"

#include <memory>

namespace Ostrel::SDK {

class AttributionInitializer : public Engine::Component {
public:
    // Editor-set.
    Engine::Ref<SDKConfigurations> sdkConfigurations;

    // The connected SDK instance; null until the first connection.
    static Engine::Attribution* AttributionInstance() { return attributionInstance.get(); }

    AttributionInitializer() { SetReceivesUpdates(false); }
    void Start() override;
    void OnApplicationPause(bool paused) override;

    void ConnectAttribution();

    static void ResetForTests() { attributionInstance.reset(); }

private:
    static inline std::shared_ptr<Engine::Attribution> attributionInstance;
};

} // namespace Ostrel::SDK
