/*
 * Passes the application id from the assigned configurations to the push-notification service
 * once, in Start.
 */
#include "SDK/PushNotificationInitializer.h"

#include "Utils/Logger.h"

#include "engine/content/TypeRegistry.h"
#include "engine/services/PushNotifications.h"

namespace Ostrel::SDK {

void PushNotificationInitializer::Start() {
    SDKConfigurations* configurations = sdkConfigurations.Get();
    // The return keeps the null pointer from being dereferenced below. Nothing in this component
    // tries again, so the service then stays unstarted by it.
    if (!configurations) {
        Logging::Logger::Log("The push notifications are not started: no SDK configurations are assigned.",
                             Logging::LogLevel::Error);
        return;
    }
    Engine::PushNotifications::Initialize(configurations->PushAppId);
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<PushNotificationInitializer>("PushNotificationInitializer")
        .Field("sdkConfigurations", &PushNotificationInitializer::sdkConfigurations);
}

} // namespace Ostrel::SDK
