/*
 * Decides once, in Start, whether to remove itself, switch ads on at once, or wait for the zone's
 * unlock event. Without a zone it does nothing.
 */
#include "Ads/ActivateAdsOnZoneUnlocked.h"

#include "Ads/AdsManager.h"
#include "Zone/Zone.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel::Ads {

void ActivateAdsOnZoneUnlocked::Start() {
    AdsManager* ads = AdsManager::Instance();
    if (ads && ads->AdsActivated()) {
        Destroy(this);
        return;
    }
    if (!targetZone) targetZone = Engine::Ref<Zone>(GetComponent<Zone>());
    Zone* zone = targetZone.Get();
    if (!zone) return;
    // The state is checked first because a zone that is already unlocked may not raise the event
    // again.
    if (zone->State() == ZoneState::Unlocked)
        SetAdsActivated();
    else
        zone->OnZoneSwitchedToUnlocked.Subscribe(this, [] { SetAdsActivated(); });
}

void ActivateAdsOnZoneUnlocked::SetAdsActivated() {
    if (AdsManager* ads = AdsManager::Instance()) ads->SetAdsActivated();
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<ActivateAdsOnZoneUnlocked>("ActivateAdsOnZoneUnlocked")
        .Field("targetZone", &ActivateAdsOnZoneUnlocked::targetZone);
}

} // namespace Ostrel::Ads
