/*
 * Waits for the disc as a console set does, then names the animation after the ordered game,
 * before the base starts it.
 */
#include "Workstation/VRSet.h"

#include "engine/content/TypeRegistry.h"

#include <string>

namespace Ostrel::Workstation {

Engine::Task<void> VRSet::PreOccupationTasks() {
    co_await ConsoleSet::PreOccupationTasks();
    customerAnimationName = "VR" + std::to_string(OrderedGame());
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<VRSet>("VRSet").Inherits<ConsoleSet>();
}

} // namespace Ostrel::Workstation
