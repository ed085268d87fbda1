/*
 * Registers the configuration record and its three text fields at static initialisation, each
 * content name tied to a member pointer; renaming one here changes the content format.
 */
#include "SDK/SDKConfigurations.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel::SDK {
namespace {
const auto g_registration = Engine::TypeRegistry::Record<SDKConfigurations>("SDKConfigurations")
                                .Field("PushAppId", &SDKConfigurations::PushAppId)
                                .Field("AttributionAndroidKey", &SDKConfigurations::AttributionAndroidKey)
                                .Field("AttributionIosKey", &SDKConfigurations::AttributionIosKey);
}
} // namespace Ostrel::SDK
