#include "Money/Money.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel {

void Money::ResetBlasting() {
    isBlasting = false;
    blastStartTime = 0;
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<Money>("Money").Inherits<CollectableObject>();
}

} // namespace Ostrel
