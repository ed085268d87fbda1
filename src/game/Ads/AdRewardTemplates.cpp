/*
 * Registers the template list type during static initialisation and exposes its vector to the
 * registry as "Templates".
 */
#include "Ads/AdRewardTemplates.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel::Ads::AdRewards {
namespace {
const auto g_registration = Engine::TypeRegistry::Record<AdRewardTemplates>("AdRewardTemplates")
                                .Field("Templates", &AdRewardTemplates::Templates);
}
} // namespace Ostrel::Ads::AdRewards
