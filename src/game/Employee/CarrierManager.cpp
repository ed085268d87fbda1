#include "Employee/CarrierManager.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel {

void CarrierManager::Awake() {
    if (s_instance && s_instance.Get() != this) {
        Engine::Object::Destroy(this);
        return;
    }
    s_instance = Engine::Ref<CarrierManager>(this);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<CarrierManager>("CarrierManager")
                                .Field("StockPickUpPoint", &CarrierManager::StockPickUpPoint)
                                .Field("TrashPoint", &CarrierManager::TrashPoint);
}

} // namespace Ostrel
