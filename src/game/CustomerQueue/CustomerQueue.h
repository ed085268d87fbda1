#pragma once
// CustomerQueue: an ordered line of customers, walked to slots behind a front point. A customer stands in at
// most one line. Every add and every remove re-sorts the line by each customer's distance to the front, so a
// customer standing nearer the front moves ahead.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

#include <vector>

namespace Ostrel {

class Customer;

class CustomerQueue : public Engine::Component {
public:
    // Editor-set.
    // The step from one slot to the next, in world axes: slot i = front − positionOffset × i.
    Engine::Vector3 positionOffset{0.0f, 0.0f, 1.2f};
    int QueueCustomerLimit = 4;
    // Euler angles in degrees that a waiting customer turns to.
    Engine::Vector3 CustomerFacingRotations{};
    // Only the first entry is used: the front of the line.
    std::vector<Engine::Ref<Engine::Transform>> QueuePositions;

    // Front first.
    std::vector<Engine::Ref<Customer>> CustomersInQueue;

    int CustomerCount() const { return static_cast<int>(CustomersInQueue.size()); }
    bool IsQueueFull() const { return CustomerCount() >= QueueCustomerLimit; }
    Customer* GetFirstCustomerInQueue() const;
    bool Contains(const Customer* customer) const;

    // The front point of the line; null when none is set.
    virtual Engine::Transform* QueuePosition() const = 0;
    // False for a missing customer, a full line, a customer listed here already or one standing in another
    // line. Otherwise lists it and re-places the whole line (at once with isOnStart, else walking).
    virtual bool AddCustomerToQueue(Customer* customer, bool isOnStart);
    // False for a missing or unlisted customer. Otherwise clears its line, drops it and the others walk up.
    bool RemoveCustomerFromQueue(Customer* customer);
    // Sorts by distance to the front (stable) and sends each customer to its slot.
    virtual void RepositionCustomersInQueue(bool isOnStart);

    CustomerQueue() { SetReceivesUpdates(false); }
};

} // namespace Ostrel
