#pragma once
// ActivateAdsOnZoneUnlocked: switches ads on once its zone is, or becomes, unlocked. When ads are already on
// (a later run) it removes itself. The zone is the editor-set one, else the Zone on its own object.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Ostrel {
class Zone;
}

namespace Ostrel::Ads {

class ActivateAdsOnZoneUnlocked : public Engine::Component {
public:
    // Editor-set; may be left out when the component sits on the zone.
    Engine::Ref<Zone> targetZone;

    ActivateAdsOnZoneUnlocked() { SetReceivesUpdates(false); }
    // After every Awake of the scene, so the ads manager has read the stored flag.
    void Start() override;

private:
    static void SetAdsActivated();
};

} // namespace Ostrel::Ads
