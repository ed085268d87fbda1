#pragma once
// PaidUnlockableZone: a zone unlocked by its payment point; it behaves as any zone.
#include "Zone/Zone.h"

namespace Ostrel {

class PaidUnlockableZone : public Zone {};

} // namespace Ostrel
