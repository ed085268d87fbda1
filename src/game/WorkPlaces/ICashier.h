#pragma once
// The cashier role: the player character and the cashier employee.
#include "WorkPlaces/IWorker.h"

#include "engine/math/Vector.h"

class ICashier : public IWorker {
public:
    // The counter asks the worker to take the cashier seat at this world point.
    virtual void HandleCashierSit(Engine::Vector3 seatPosition) = 0;
};
