#pragma once
// CleanerManager: the registry of workstations and toilets for the cleaners.
#include "Employee/GenericEmployeeManager.h"
#include "Utils/SceneInstance.h"
#include "WorkPlaces/ICleanable.h"
#include "WorkPlaces/ICleaner.h"

namespace Ostrel {

class CleanerManager : public GenericEmployeeManager<ICleaner, ICleanable> {
public:
    // The first registry created; a later one removes its own component.
    static CleanerManager* Instance() { return instance_.Get(); }

    void Awake() override;

private:
    static inline SceneInstance<CleanerManager, DuplicateRule::DestroyComponent> instance_;
};

} // namespace Ostrel
