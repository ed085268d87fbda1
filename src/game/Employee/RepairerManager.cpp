#include "Employee/RepairerManager.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel {

void RepairerManager::Awake() {
    if (s_instance && s_instance.Get() != this) {
        Engine::Object::Destroy(this);
        return;
    }
    s_instance = Engine::Ref<RepairerManager>(this);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<RepairerManager>("RepairerManager")
                                .Field("ToolBoxPickupPoint", &RepairerManager::ToolBoxPickupPoint)
                                .Field("ToolBoxDropPoint", &RepairerManager::ToolBoxDropPoint);
}

} // namespace Ostrel
