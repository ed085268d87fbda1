/*
 * Claims the shared instance slot when the component awakes and registers the pick-up and trash
 * points as fields under their names.
 */
#include "Employee/CarrierManager.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel {

void CarrierManager::Awake() {
    instance_.Claim(this);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<CarrierManager>("CarrierManager")
                                .Field("StockPickUpPoint", &CarrierManager::StockPickUpPoint)
                                .Field("TrashPoint", &CarrierManager::TrashPoint);
}

} // namespace Ostrel
