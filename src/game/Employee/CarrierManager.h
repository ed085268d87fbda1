#pragma once
// CarrierManager: the registry of vending machines for the stock carriers, with the points where a carrier
// fetches boxes and throws away those it no longer needs.
#include "Employee/GenericEmployeeManager.h"
#include "Utils/SceneInstance.h"
#include "WorkPlaces/ICarrier.h"
#include "WorkPlaces/IUseStock.h"

#include "engine/core/Transform.h"

namespace Ostrel {

class CarrierManager : public GenericEmployeeManager<ICarrier, IUseStock> {
public:
    Engine::Ref<Engine::Transform> StockPickUpPoint; // editor-set
    Engine::Ref<Engine::Transform> TrashPoint;       // editor-set

    // The first registry created; a later one removes its own component.
    static CarrierManager* Instance() { return instance_.Get(); }

    void Awake() override;

private:
    static inline SceneInstance<CarrierManager, DuplicateRule::DestroyComponent> instance_;
};

} // namespace Ostrel
