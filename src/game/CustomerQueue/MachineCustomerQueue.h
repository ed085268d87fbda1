#pragma once
// MachineCustomerQueue: the line shared by a group of service machines, which feeds the group's machines one
// customer at a time, at most one hand-over a frame.
#include "CustomerQueue/CustomerQueue.h"

namespace Ostrel {

class MachineCustomerQueue : public CustomerQueue {
public:
    // Editor-set: the group's machines in priority order, and their hand-over, come with the service machines
    // (MachineBase does not exist yet); until then the line only holds its customers.

    Engine::Transform* QueuePosition() const override;
};

} // namespace Ostrel
