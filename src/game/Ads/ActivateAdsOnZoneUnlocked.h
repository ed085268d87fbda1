#pragma once
// ActivateAdsOnZoneUnlocked: on the zone that switches ads on. When ads are already on (a later run) it
// removes itself; otherwise it switches them on once its zone is, or becomes, unlocked.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Ostrel {
class Zone;
}

namespace Ostrel::Ads {

class ActivateAdsOnZoneUnlocked : public Engine::Component {
public:
    Engine::Ref<Zone> targetZone;

    ActivateAdsOnZoneUnlocked() { SetReceivesUpdates(false); }
    // After every Awake of the scene, so the ads manager has read the stored flag.
    void Start() override;

private:
    static void SetAdsActivated();
};

} // namespace Ostrel::Ads
