#pragma once
// The cleaning role: the player character and the cleaner employee.
#include "WorkPlaces/IWorker.h"

class ICleanable;

class ICleaner : public IWorker {
public:
    // Cleanliness added per second of game time while cleaning.
    virtual float CleaningSpeed() const = 0;
    // The place the worker is cleaning or heading for; null when none.
    virtual ICleanable* CleanableTarget() const = 0;
    // Asked by a place while the worker stands in its volume; true lets the place start the cleaning.
    virtual bool IsAvailableToClean(ICleanable* place) = 0;
    // The place's cleaning by this worker has ended (full, or the worker left).
    virtual void HandleCleaningCompleted(ICleanable* place) = 0;
    // The place has started a cleaning by this worker.
    virtual void HandleCleaningStarted(ICleanable* place) = 0;
};
