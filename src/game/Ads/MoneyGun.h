#pragma once
// MoneyGun: a marker component of the editor data; it has no behaviour.
#include "engine/core/Component.h"

namespace Ostrel::Ads {

class MoneyGun : public Engine::Component {
public:
    MoneyGun() { SetReceivesUpdates(false); }
};

} // namespace Ostrel::Ads
