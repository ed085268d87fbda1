#pragma once
// The repairing role: the player character and the repairer employee.
#include "WorkPlaces/IWorker.h"

class IRepairable;

class IRepairer : public IWorker {
public:
    // Maintenance added per second of game time.
    virtual float RepairingSpeed() const = 0;
    // Asked by a machine before it starts a repair.
    virtual bool IsAvailableToRepair() const = 0;
    virtual void HandleRepairCompleted(IRepairable* place) = 0;
    virtual void HandleRepairStarted() = 0;
};
