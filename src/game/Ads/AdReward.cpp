#include "Ads/AdReward.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel::Ads::AdRewards {

namespace {
const auto g_registration = Engine::TypeRegistry::Component<AdReward>("AdReward");
}

} // namespace Ostrel::Ads::AdRewards
