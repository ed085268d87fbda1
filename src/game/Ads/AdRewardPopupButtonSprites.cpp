/*
 * Registers the sprite set with the engine's type registry during static initialisation. The field
 * strings are separate from the member names, so renaming a member leaves its registered name
 * unchanged.
 */
#include "Ads/AdRewardPopupButtonSprites.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel::Ads::AdRewards {
namespace {
const auto g_registration =
    Engine::TypeRegistry::Record<AdRewardPopupButtonSprites>("AdRewardPopupButtonSprites")
        .Field("RewardedVideo_Watch", &AdRewardPopupButtonSprites::RewardedVideo_Watch)
        .Field("RewardedVideo_Free", &AdRewardPopupButtonSprites::RewardedVideo_Free)
        .Field("HardCurency_Get", &AdRewardPopupButtonSprites::HardCurency_Get);
}
} // namespace Ostrel::Ads::AdRewards
