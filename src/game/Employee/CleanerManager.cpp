/*
 * Claims the shared instance slot on Awake, from which cleaners fetch their registry.
 */
#include "Employee/CleanerManager.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel {

void CleanerManager::Awake() {
    instance_.Claim(this);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<CleanerManager>("CleanerManager");
}

} // namespace Ostrel
