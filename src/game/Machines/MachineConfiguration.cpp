/*
 * Registers MachineConfiguration and its two integer fields with the type registry under their
 * text names, through a constant initialised at program start.
 */
#include "Machines/MachineConfiguration.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel {
namespace {
const auto g_registration = Engine::TypeRegistry::Record<MachineConfiguration>("MachineConfiguration")
                                .Field("CustomerUsageDuration", &MachineConfiguration::CustomerUsageDuration)
                                .Field("RevenuePerCustomer", &MachineConfiguration::RevenuePerCustomer);
}
} // namespace Ostrel
