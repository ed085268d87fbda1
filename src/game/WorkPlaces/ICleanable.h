#pragma once
// A work place that gets dirty and is cleaned (stations, toilets). Cleanliness is 1 when spotless, 0 when
// filthy. The notifications are callback properties: read, add a handler, write back.
#include "WorkPlaces/Callback.h"
#include "WorkPlaces/IWork.h"

class ICleaner;

class ICleanable : public IWork {
public:
    // A cleaning by the player has started.
    virtual Ostrel::Callback<> OnCleaningStarted() const = 0;
    virtual void SetOnCleaningStarted(Ostrel::Callback<> callback) = 0;
    // The new cleanliness, in [0, 1], after every update.
    virtual Ostrel::Callback<float> OnCleanlinessChanged() const = 0;
    virtual void SetOnCleanlinessChanged(Ostrel::Callback<float> callback) = 0;
    // Raised at every update that leaves the cleanliness below 0.05, not only when it first drops there.
    virtual Ostrel::Callback<ICleanable*> OnCleanlinessDepleted() const = 0;
    virtual void SetOnCleanlinessDepleted(Ostrel::Callback<ICleanable*> callback) = 0;
    // A cleaning by the player has ended; `full` when the place reached full cleanliness.
    virtual Ostrel::Callback<ICleanable*, bool> OnCleaningCompleted() const = 0;
    virtual void SetOnCleaningCompleted(Ostrel::Callback<ICleanable*, bool> callback) = 0;
    virtual float Cleanliness() const = 0;
    // The worker cleaning the place now; null when none.
    virtual ICleaner* Cleaner() const = 0;
    virtual void SetCleaner(ICleaner* cleaner) = 0;
};
