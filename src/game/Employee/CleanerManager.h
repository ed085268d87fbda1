#pragma once
// CleanerManager: the registry of workstations and toilets for the cleaners.
#include "Employee/GenericEmployeeManager.h"
#include "WorkPlaces/ICleanable.h"
#include "WorkPlaces/ICleaner.h"

namespace Ostrel {

class CleanerManager : public GenericEmployeeManager<ICleaner, ICleanable> {
public:
    // The first registry created; a later one removes its own component.
    static CleanerManager* Instance() { return s_instance.Get(); }

    void Awake() override;

private:
    static inline Engine::Ref<CleanerManager> s_instance;
};

} // namespace Ostrel
