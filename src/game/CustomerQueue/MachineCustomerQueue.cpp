#include "CustomerQueue/MachineCustomerQueue.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel {

Engine::Transform* MachineCustomerQueue::QueuePosition() const {
    return QueuePositions.empty() ? nullptr : QueuePositions.front().Get();
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<MachineCustomerQueue>("MachineCustomerQueue").Inherits<CustomerQueue>();
}

} // namespace Ostrel
