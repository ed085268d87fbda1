#pragma once
// SDKConfigurations: the outside services' keys and application ids, deployment settings kept as a record.
#include "engine/content/ScriptableObject.h"

#include <string>

namespace Ostrel::SDK {

class SDKConfigurations : public Engine::ScriptableObject {
public:
    std::string PushAppId;
    std::string AttributionAndroidKey;
    std::string AttributionIosKey; // kept for the iOS build; the game reads the Android key
};

} // namespace Ostrel::SDK
