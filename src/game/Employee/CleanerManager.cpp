#include "Employee/CleanerManager.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel {

void CleanerManager::Awake() {
    if (s_instance && s_instance.Get() != this) {
        Engine::Object::Destroy(this);
        return;
    }
    s_instance = Engine::Ref<CleanerManager>(this);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<CleanerManager>("CleanerManager");
}

} // namespace Ostrel
