#include "Employee/CdDelivererManager.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel {

void CdDelivererManager::Awake() {
    instance_.Claim(this);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<CdDelivererManager>("CdDelivererManager");
}

} // namespace Ostrel
