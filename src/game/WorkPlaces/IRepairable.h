#pragma once
// A work place that wears out and is repaired (arcade machines). Maintenance is 1 when in perfect order.
// The notifications are callback properties: read, add a handler, write back.
#include "WorkPlaces/Callback.h"
#include "WorkPlaces/IWork.h"

class IRepairer;

class IRepairable : public IWork {
public:
    // Raised at every update that leaves the maintenance at or below 0.05 while no repair is running.
    virtual Ostrel::Callback<IRepairable*> OnRepairNeed() const = 0;
    virtual void SetOnRepairNeed(Ostrel::Callback<IRepairable*> callback) = 0;
    // A repair by the player has ended; `full` when the maintenance reached 1.
    virtual Ostrel::Callback<IRepairable*, bool> OnRepaired() const = 0;
    virtual void SetOnRepaired(Ostrel::Callback<IRepairable*, bool> callback) = 0;
    // The worker repairing now; null when none.
    virtual IRepairer* Repairer() const = 0;
    virtual void SetRepairer(IRepairer* repairer) = 0;
    virtual float Maintenance() const = 0;
};
