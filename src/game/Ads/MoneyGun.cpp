/*
 * Registers the marker component by name, with no fields to load.
 */
#include "Ads/MoneyGun.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel::Ads {
namespace {
const auto g_registration = Engine::TypeRegistry::Component<MoneyGun>("MoneyGun");
}
} // namespace Ostrel::Ads
