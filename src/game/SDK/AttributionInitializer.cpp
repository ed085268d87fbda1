/*
 * Obtains the attribution instance and connects it, both at start and on each return from a pause.
 * Both paths end in ConnectAttribution, which stores the instance in the class-wide pointer.
 */
#include "SDK/AttributionInitializer.h"

#include "Utils/Logger.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Ostrel::SDK {

void AttributionInitializer::Start() {
    DontDestroyOnLoad(gameObject());
    ConnectAttribution();
}

void AttributionInitializer::OnApplicationPause(bool paused) {
    if (!paused) ConnectAttribution();
}

void AttributionInitializer::ConnectAttribution() {
    SDKConfigurations* configurations = sdkConfigurations.Get();
    // Without configurations the method returns before it touches the shared pointer, so an
    // instance obtained by an earlier call stays available.
    if (!configurations) {
        Logging::Logger::Log("Attribution is not connected: no SDK configurations are assigned.",
                             Logging::LogLevel::Error);
        return;
    }
    attributionInstance = Engine::Attribution::GetInstance(configurations->AttributionAndroidKey);
    attributionInstance->Connect();
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<AttributionInitializer>("AttributionInitializer")
                                .Field("sdkConfigurations", &AttributionInitializer::sdkConfigurations);
// The connected instance belongs to one run.
const Engine::SystemRegistration g_reset(Engine::FramePhase::EndOfFrame, 1000, {},
                                         &AttributionInitializer::ResetForTests);
} // namespace

} // namespace Ostrel::SDK
