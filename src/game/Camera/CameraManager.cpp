#include "Camera/CameraManager.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace Ostrel {

void CameraManager::Awake() {
    instance_.Claim(this);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<CameraManager>("CameraManager");
}

} // namespace Ostrel
