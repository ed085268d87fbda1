#include "Employee/CdDelivererManager.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel {

void CdDelivererManager::Awake() {
    if (s_instance && s_instance.Get() != this) {
        Engine::Object::Destroy(this);
        return;
    }
    s_instance = Engine::Ref<CdDelivererManager>(this);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<CdDelivererManager>("CdDelivererManager");
}

} // namespace Ostrel
