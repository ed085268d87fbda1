/*
 * Registers the plain workstation as a component type with the base's fields inherited.
 */
#include "Workstation/PCSetup.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel::Workstation {
namespace {
const auto g_registration = Engine::TypeRegistry::Component<PCSetup>("PCSetup").Inherits<WorkstationBase>();
}
} // namespace Ostrel::Workstation
