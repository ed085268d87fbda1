#include "Camera/CameraManager.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace Ostrel {

void CameraManager::Awake() {
    if (s_instance && s_instance.Get() != this) {
        Engine::Object::Destroy(this);
        return;
    }
    s_instance = Engine::Ref<CameraManager>(this);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<CameraManager>("CameraManager");
}

} // namespace Ostrel
