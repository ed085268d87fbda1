#pragma once
// Anything a customer can be sent to: a workstation or a service machine.
#include "WorkPlaces/CustomerTargetType.h"

#include "engine/math/Vector.h"

namespace Ostrel {

class Customer;

class ICustomerTarget {
public:
    virtual ~ICustomerTarget() = default;

    // The kind of the target; each concrete class reports its own.
    virtual Ostrel::CustomerTargetType CustomerTargetType() const = 0;
    // The target may be reserved for a customer now.
    virtual bool IsTargetAvailable() const = 0;
    // The customer reserved for, or served by, the target; null when none.
    virtual Customer* AssignedCustomer() const = 0;
    // What the customer pays at the counter for this target.
    virtual int TargetRevenue() const = 0;
    // The point of the target's box collider nearest to `point`; customers walk there.
    virtual Engine::Vector3 CustomerTargetPosition(Engine::Vector3 point) const = 0;
    // Reserves the target for a customer.
    virtual void SetAssignedCustomer(Customer* customer) = 0;
};

} // namespace Ostrel
