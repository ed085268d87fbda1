/*
 * Registers the type as inheriting from Zone, whose registered fields it thereby shares.
 */
#include "Zone/PaidUnlockableZone.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel {
namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<PaidUnlockableZone>("PaidUnlockableZone").Inherits<Zone>();
}
} // namespace Ostrel
