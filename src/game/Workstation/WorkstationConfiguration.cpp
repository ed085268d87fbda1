/*
 * Registers the per-level station numbers as a record type, so that content can set them by name.
 */
#include "Workstation/WorkstationConfiguration.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel::Workstation {
namespace {
// The strings are the names content uses, so changing one breaks the content that has it, while
// the defaults come from the class.
const auto g_registration =
    Engine::TypeRegistry::Record<WorkstationConfiguration>("WorkstationConfiguration")
        .Field("CustomerUsageDuration", &WorkstationConfiguration::CustomerUsageDuration)
        .Field("CustomerLimitForCleanlinessDepletion",
               &WorkstationConfiguration::CustomerLimitForCleanlinessDepletion)
        .Field("RevenuePerCustomer", &WorkstationConfiguration::RevenuePerCustomer)
        .Field("MinimumTipAmount", &WorkstationConfiguration::MinimumTipAmount)
        .Field("MaximumTipAmount", &WorkstationConfiguration::MaximumTipAmount);
}
} // namespace Ostrel::Workstation
