#pragma once
// The stock-carrying role: the player character and the carrier employee.
#include "WorkPlaces/IWorker.h"

class IUseStock;

class ICarrier : public IWorker {
public:
    // Asked by a vending machine below its maximum.
    virtual bool IsAvailableToDeliverStock() const = 0;
    // The machine has been refilled; the worker gives up a box.
    virtual void HandleRestockingCompleted(IUseStock* place) = 0;
};
