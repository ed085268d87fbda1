#pragma once
// The disc-delivering role: the player character and the disc carrier employee.
#include "WorkPlaces/IWorker.h"

class IUseGame;

class ICdDeliverer : public IWorker {
public:
    // Asked by a console set whose order waits: true when the worker carries a disc of that game.
    virtual bool IsAvailableToDeliverCd(int game, IUseGame* place) = 0;
    // The set has accepted the disc; the worker gives up the disc of the set's ordered game.
    virtual void HandleCdDelivered(IUseGame* place) = 0;
};
