#pragma once
// A station whose seated customer orders one of three game discs (console and VR sets). The notifications
// are callback properties: read, add a handler, write back.
#include "WorkPlaces/Callback.h"
#include "WorkPlaces/IWork.h"

class ICdDeliverer;

class IUseGame : public IWork {
public:
    // A seated customer has ordered game 0, 1 or 2.
    virtual Ostrel::Callback<IUseGame*, int> OnGameOrdered() const = 0;
    virtual void SetOnGameOrdered(Ostrel::Callback<IUseGame*, int> callback) = 0;
    // The player has handed over the ordered disc.
    virtual Ostrel::Callback<IUseGame*> OnGameDelivered() const = 0;
    virtual void SetOnGameDelivered(Ostrel::Callback<IUseGame*> callback) = 0;
    // The deliverer during a hand-over; null otherwise.
    virtual ICdDeliverer* CdDeliverer() const = 0;
    virtual void SetCdDeliverer(ICdDeliverer* deliverer) = 0;
    virtual int OrderedGame() const = 0;
    // An order waits for its disc.
    virtual bool IsGameOrdered() const = 0;
};
