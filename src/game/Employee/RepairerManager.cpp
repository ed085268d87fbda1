/*
 * Claims the shared registry instance when the component wakes, and registers the two toolbox
 * points as fields that the editor can set.
 */
#include "Employee/RepairerManager.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel {

void RepairerManager::Awake() {
    instance_.Claim(this);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<RepairerManager>("RepairerManager")
                                .Field("ToolBoxPickupPoint", &RepairerManager::ToolBoxPickupPoint)
                                .Field("ToolBoxDropPoint", &RepairerManager::ToolBoxDropPoint);
}

} // namespace Ostrel
