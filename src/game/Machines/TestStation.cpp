/*
 * Registers the component type by name, with no fields to set.
 */
#include "Machines/TestStation.h"

#include "engine/content/TypeRegistry.h"

namespace {
const auto g_registration = Engine::TypeRegistry::Component<TestStation>("TestStation");
}
