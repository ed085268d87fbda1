#pragma once
// RepairerManager: the registry of arcade machines for the repairers, with the points where a repairer picks
// up its toolbox and drops it off.
#include "Employee/GenericEmployeeManager.h"
#include "Utils/SceneInstance.h"
#include "WorkPlaces/IRepairable.h"
#include "WorkPlaces/IRepairer.h"

#include "engine/core/Transform.h"

namespace Ostrel {

class RepairerManager : public GenericEmployeeManager<IRepairer, IRepairable> {
public:
    Engine::Ref<Engine::Transform> ToolBoxPickupPoint; // editor-set
    Engine::Ref<Engine::Transform> ToolBoxDropPoint;   // editor-set

    // The first registry created; a later one removes its own component.
    static RepairerManager* Instance() { return instance_.Get(); }

    void Awake() override;

private:
    static inline SceneInstance<RepairerManager, DuplicateRule::DestroyComponent> instance_;
};

} // namespace Ostrel
