#pragma once
// Customer: one pooled café visitor. The customer pool hands it out and takes it back when it leaves.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Ostrel {

class Customer : public Engine::Component {
public:
    enum class CustomerStates : int {
        MovingToTarget = 0,
        OccupyingTarget = 1,
        MovingToCounter = 2,
        Leaving = 3,
        InQueue = 4,
    };

    // Raised when a leaving customer reaches the exit point; the customer pool listens.
    static inline Engine::Event<Customer*> OnCustomerLeave;

    CustomerStates CustomerState = CustomerStates::MovingToCounter;

    // Called by the customer pool when it hands the customer out.
    void HandleCustomerSpawned(bool isOnStart);
    // Called by the customer pool when it takes the customer back.
    void HandleCustomerDespawned();

private:
    bool setBeforeLeaveTarget = false; // the detour of this visit has been chosen
};

} // namespace Ostrel
